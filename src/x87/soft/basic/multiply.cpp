// fmul: the exact 128-bit product rounded once.
#include "x87/soft/basic/general.h"
#include "x87/soft/core/format.h"

namespace calc::soft {

Extended multiply_general(Extended a, Extended b) {
    Kind ka = kind_of(a);
    Kind kb = kind_of(b);
    Extended special;
    if (unsupported_or_nan(a, b, ka, kb, special)) return special;
    bool negative = sign_of(a) != sign_of(b);
    bool infinite = ka == Kind::infinity || kb == Kind::infinity;
    if (infinite && (ka == Kind::zero || kb == Kind::zero)) return invalid_operation();
    // Raised ahead of the two returns below, so a denormal times an infinity or a zero raises it
    // too.
    if (is_denormal(a) || is_denormal(b)) raise(denormal);
    if (infinite) return infinity(negative);
    if (ka == Kind::zero || kb == Kind::zero) return zero(negative);
    Unpacked ua = unpack(a);
    Unpacked ub = unpack(b);
    u128 product = (ua.m >> 64) * (ub.m >> 64);
    // Each factor is in [2^63, 2^64), so the product is at least 2^126 and one shift at most
    // normalizes it: 1 x 1 is 2^126 with exponent 1, then 2^127 with exponent 0.
    return round_to_extended(normalized(negative, ua.e + ub.e + 1, product));
}

}  // namespace calc::soft
