// y log2(X), correctly rounded, in two approximations: a fast one in 128-bit fixed point and
// a wide one in 256 bits for the operands whose rounding the fast one cannot settle. The
// operations fyl2x and fyl2xp1 prepare X, exactly, and take the special and exact cases.
#pragma once

#include <cstdint>

#include "x87/soft/core/strategy.h"

namespace calc::soft::logarithm {

// The argument of the logarithm (positive, finite, not a power of two) in one of two forms.
struct Argument {
    // Near one, X = 1 + r with 0 < |r| < 2^-8, r = (-1)^r_negative r_m 2^(r_e - 127)
    // exactly (bit 127 of r_m set, 64 significant bits at most): the logarithm is taken
    // relative to r there, since it is as small as r. (fyl2x's x comes here from
    // [1 - 2^-9, 1 + 2^-8), fyl2xp1's from |x| < 2^-8.)
    bool near_one;
    bool r_negative;
    std::int32_t r_e;
    u128 r_m;
    // Elsewhere, X = M 2^(k - 255) with bit 255 of M set: exact, or (a 1 + x too long for
    // 256 bits) less than X by under one unit of M's last bit. Then |log2 X| > 2^-8.5.
    std::int32_t k;
    U256 M;
};

// x (positive, finite, not a power of two) as fyl2x's argument: 1 + r for x in
// [1 - 2^-9, 1 + 2^-8), else 2^e M.
Argument argument_of(const Unpacked& x);

// 1 + x (x finite, not zero, 1 + x > 0) as fyl2xp1's argument: 1 + x itself for |x| < 2^-8,
// else 2^k M. Answers false when 1 + x is a power of two, 2^k.
bool argument_of_one_plus(const Unpacked& x, Argument& argument, std::int32_t& k);

// The fast and the wide path's approximations of y log2 X, with their error bounds.
Approximation fast_approximation(const Unpacked& y, const Argument& x);
WideApproximation wide_approximation(const Unpacked& y, const Argument& x);

}  // namespace calc::soft::logarithm

namespace calc::soft {

// fyl2x and fyl2xp1 with the path each took (fast_then_wide's, or before it: special for
// the operands the logarithm does not compute; exact for x, or 1 + x, a power of two, one
// product; beyond for fyl2xp1 of 2^n, n >= 80, y n with a sticky bit). `skip_fast` sends
// what the approximations compute straight to the wide one.
Decided y_log2_x_traced(Extended y, Extended x, bool skip_fast = false);
Decided y_log2_1p_x_traced(Extended y, Extended x, bool skip_fast = false);

}  // namespace calc::soft
