// fadd and fsub: the exact sum rounded once.
#include <utility>

#include "x87/soft/basic/general.h"
#include "x87/soft/core/format.h"

namespace calc::soft {
namespace {

// The exact sum of two finite non-zero values, with room for the carry.
Unpacked exact_sum(Unpacked a, Unpacked b) {
    if (a.e < b.e || (a.e == b.e && a.m < b.m)) std::swap(a, b);
    // Halved first, so that the sum of the two fits; the lowest bits of m are zero.
    u128 big = a.m >> 1;
    u128 small = shift_right_sticky(b.m >> 1, a.e - b.e);
    u128 m = a.negative == b.negative ? big + small : big - small;
    return normalized(a.negative, a.e + 1, m);
}

// Both operands zero, or equal magnitudes of opposite sign: an exact zero, negative only
// where both are or where rounding is downward.
Extended zero_sum(bool a_negative, bool b_negative) {
    if (a_negative == b_negative) return zero(a_negative);
    return zero(rounding_control() == Rounding::down);
}

}  // namespace

Extended add_general(Extended a, Extended b) {
    Kind ka = kind_of(a);
    Kind kb = kind_of(b);
    Extended special;
    if (unsupported_or_nan(a, b, ka, kb, special)) return special;
    if (ka == Kind::infinity && kb == Kind::infinity && sign_of(a) != sign_of(b))
        return invalid_operation();
    if (is_denormal(a) || is_denormal(b)) raise(denormal);
    if (ka == Kind::infinity || kb == Kind::infinity) return ka == Kind::infinity ? a : b;
    if (ka == Kind::zero && kb == Kind::zero) return zero_sum(sign_of(a), sign_of(b));
    if (ka == Kind::zero) return round_to_extended(unpack(b));
    if (kb == Kind::zero) return round_to_extended(unpack(a));
    Unpacked ua = unpack(a);
    Unpacked ub = unpack(b);
    if (ua.e == ub.e && ua.m == ub.m && ua.negative != ub.negative)
        return zero_sum(ua.negative, ub.negative);
    return round_to_extended(exact_sum(ua, ub));
}

Extended subtract_general(Extended a, Extended b) {
    // a - b is a + (-b) in every case but a NaN b, whose sign the result keeps.
    if (is_nan(kind_of(b))) return add_general(a, b);
    return add_general(a, -b);
}

}  // namespace calc::soft
