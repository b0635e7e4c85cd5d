// f2xm1: 2^x - 1 for -1 <= x <= 1, correctly rounded, in the unit's own fixed-point
// arithmetic. A 128-bit approximation with a proven error bound decides the rounding
// (round_if_decided) of all operands but those whose 2^x - 1 lies within about 2^-115 of a
// rounding boundary (none of 2 x 10^7 random and patterned ones); those take a 256-bit one.
//
// Outside [-1, 1] the x87 of this machine leaves the operand as it is and raises only the
// precision exception (measured over both signs and exponents up to the largest finite
// value); the twin does the same.
#include "x87/soft/exp2/paths.h"

namespace calc::soft {

Decided exp2_minus_1_traced(Extended x, bool skip_fast) {
    Kind k = kind_of(x);
    if (k == Kind::unsupported) return {invalid_operation(), Path::special};
    if (is_nan(k)) return {quiet(x), Path::special};
    if (k == Kind::zero) return {x, Path::special};
    if (k == Kind::infinity) return {sign_of(x) ? Extended(-1.0) : x, Path::special};
    if (is_denormal(x)) raise(denormal);
    Unpacked u = unpack(x);
    if (u.e >= 0) {
        // The rational results: 2^1 - 1 and 2^-1 - 1, which the x87 still calls inexact.
        if (u.e == 0 && u.m == u128{1} << 127) {
            raise(precision);
            return {Extended(u.negative ? -0.5 : 1.0), Path::exact};
        }
        raise(precision);
        return {x, Path::special};
    }
    return fast_then_wide([&] { return exp2_fast_approximation(u); },
                          [&] { return exp2_wide_approximation(u); }, skip_fast);
}

Extended exp2_minus_1(Extended x) {
    return exp2_minus_1_traced(x).result;
}

}  // namespace calc::soft
