// y log2(X), correctly rounded, in two approximations: a fast one in 128-bit fixed point and
// a wide one in 256 bits for the operands whose rounding the fast one cannot settle. The
// operations fyl2x and fyl2xp1 prepare X, exactly, and take the special and exact cases.
#pragma once

#include <cstdint>

#include "x87/soft/core/fixed.h"

namespace calc::soft::logarithm {

// The argument of the logarithm (positive, finite, not a power of two) in one of two forms.
struct Argument {
    // Near one, X = 1 + r with 0 < |r| <= 2^-8, r = (-1)^r_negative r_m 2^(r_e - 127)
    // exactly (bit 127 of r_m set, 64 significant bits at most): the logarithm is taken
    // relative to r there, since it is as small as r.
    bool near_one;
    bool r_negative;
    std::int32_t r_e;
    u128 r_m;
    // Elsewhere, X = M 2^(k - 255) with bit 255 of M set: exact, or (a 1 + x too long for
    // 256 bits) less than X by under one unit of M's last bit. Then |log2 X| > 2^-8.5.
    std::int32_t k;
    U256 M;
};

// x (positive, finite, not a power of two) as fyl2x's argument: within 2^-8 of one as 1 + r,
// else as 2^e M.
Argument argument_of(const Unpacked& x);

// 1 + x (x finite, not zero, 1 + x > 0) as fyl2xp1's argument: 1 + x itself for |x| < 2^-8,
// else 2^k M. Answers false when 1 + x is a power of two, 2^k.
bool argument_of_one_plus(const Unpacked& x, Argument& argument, std::int32_t& k);

// The fast and the wide path's approximations of y log2 X, with their error bounds.
Approximation fast_approximation(const Unpacked& y, const Argument& x);
WideApproximation wide_approximation(const Unpacked& y, const Argument& x);

// The result when the 128-bit approximation settles its rounding (with its flags raised):
// true then; false, with nothing raised, when it does not.
bool fast(const Unpacked& y, const Argument& x, Extended& result);

// The 256-bit approximation, rounded with its flags: true when its rounding test settles the
// result; false (never seen; argued next to the code) when the result is only its rounding.
bool wide(const Unpacked& y, const Argument& x, Extended& result);

}  // namespace calc::soft::logarithm
