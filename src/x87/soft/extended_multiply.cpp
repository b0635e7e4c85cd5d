// fmul: the exact 128-bit product rounded once.
#include "x87/soft/soft_fast.h"
#include "x87/soft/soft_float.h"

namespace calc::soft {

Extended multiply_general(Extended a, Extended b) {
    Kind ka = kind_of(a);
    Kind kb = kind_of(b);
    Extended special;
    if (unsupported_or_nan(a, b, ka, kb, special)) return special;
    bool negative = sign_of(a) != sign_of(b);
    bool infinite = ka == Kind::infinity || kb == Kind::infinity;
    if (infinite && (ka == Kind::zero || kb == Kind::zero)) return invalid_operation();
    // Raised ahead of the infinity and zero returns, so a denormal times either still raises it.
    if (is_denormal(a) || is_denormal(b)) raise(denormal);
    if (infinite) return infinity(negative);
    if (ka == Kind::zero || kb == Kind::zero) return zero(negative);
    Unpacked ua = unpack(a);
    Unpacked ub = unpack(b);
    // The significands fill the top 64 bits of each m, so this product is exact and lies in
    // [2^126, 2^128). The exponent's + 1 counts from bit 127: 1 x 1 gives 2^126 with exponent 1,
    // normalized to 2^127 with exponent 0.
    u128 product = (ua.m >> 64) * (ub.m >> 64);
    return round_to_extended(normalized(negative, ua.e + ub.e + 1, product));
}

Extended multiply(Extended a, Extended b) {
    Extended r;
    if (fast::normal(a) && fast::normal(b) && fast::to_nearest() && fast::product(a, b, r))
        return r;
    // Zero times a normal value: the zero, its sign the product's.
    if ((fast::zero(a) && fast::normal(b)) || (fast::normal(a) && fast::zero(b)))
        return Extended::from_parts(
            static_cast<std::uint16_t>((a.sign_exponent ^ b.sign_exponent) & 0x8000), 0);
    // Left for here: two zeros, denormals, infinities, NaNs, other rounding modes and whatever
    // fast::product declines.
    return multiply_general(a, b);
}

}  // namespace calc::soft
