// fdiv: 128 bits of the quotient and a sticky bit for the remainder, rounded once.
#include "x87/soft/basic/general.h"
#include "x87/soft/core/format.h"

namespace calc::soft {

Extended divide_general(Extended a, Extended b) {
    Kind ka = kind_of(a);
    Kind kb = kind_of(b);
    Extended special;
    if (unsupported_or_nan(a, b, ka, kb, special)) return special;
    bool negative = sign_of(a) != sign_of(b);
    if (ka == Kind::infinity && kb == Kind::infinity) return invalid_operation();
    if (ka == Kind::zero && kb == Kind::zero) return invalid_operation();
    // A finite dividend over zero divides by zero, before its being denormal counts.
    if (kb == Kind::zero && ka == Kind::finite) {
        raise(zero_divide);
        return infinity(negative);
    }
    if (is_denormal(a) || is_denormal(b)) raise(denormal);
    if (ka == Kind::infinity) return infinity(negative);
    if (kb == Kind::infinity) return zero(negative);
    if (ka == Kind::zero) return zero(negative);
    Unpacked ua = unpack(a);
    Unpacked ub = unpack(b);
    auto dividend = static_cast<std::uint64_t>(ua.m >> 64);
    auto divisor = static_cast<std::uint64_t>(ub.m >> 64);
    // (dividend x 2^63) / divisor lies in (2^62, 2^64): 64 bits, then 64 more from the
    // remainder.
    u128 first = (u128{dividend} << 63) / divisor;
    u128 remainder = (u128{dividend} << 63) % divisor;
    u128 second = (remainder << 64) / divisor;
    u128 last = (remainder << 64) % divisor;
    u128 quotient = first << 64 | second | (last != 0 ? 1 : 0);
    return round_to_extended(normalized(negative, ua.e - ub.e, quotient));
}

}  // namespace calc::soft
