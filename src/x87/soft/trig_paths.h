// Inside fsin and fcos: the argument reduced by the unit's 66-bit pi p, and the two ways of
// computing the sine or cosine of what is left. The tests call the paths one by one.
//
// The hardware computes the sine and cosine of x * pi / p. For |x| < 2^63, x * 2^65 is an
// integer below 2^128 and P = p / 2 in units of 2^-65 an odd integer of 66 bits, so
// r = x * 2^65 - k * P is exact; then x * pi / p = k * pi / 2 + r * 2^-65 * (1 + gamma),
// gamma = pi / p - 1, and the result is plus or minus the sine or cosine of
// t = |r| * 2^-65 * (1 + gamma), with |t| <= pi / 4 (1 + gamma).
#pragma once

#include "x87/soft/core/fixed.h"

namespace calc::soft {

// What is left of the operand: the exact |r| (as a value, not yet times 1 + gamma), the
// function of t to take and the sign of the result.
struct TrigArgument {
    Unpacked r;  // r.negative unused
    bool cosine;
    bool negative;
};

// x finite, not zero, |x| < 2^63.
TrigArgument reduce_trig(Extended x, bool cosine);

// The 128-bit path: answers true with the correctly rounded result (flags raised) when its
// approximation decides the rounding, false having raised nothing otherwise.
bool trig_fast(const TrigArgument& a, Extended& result);

// The 256-bit path, for what the fast one leaves: the correctly rounded result, flags raised.
Extended trig_wide(const TrigArgument& a);

}  // namespace calc::soft
