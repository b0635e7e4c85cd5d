// Inside fsin and fcos: the argument reduced by the unit's 66-bit pi p, and the ways of
// computing the sine or cosine of what is left. The tests call the paths one by one.
//
// The hardware reduces |x| by p / 2 exactly and takes the sine or cosine of what is left,
// as it is: for |x| < 2^63, x * 2^65 is an integer below 2^128 and P = p / 2 in units of
// 2^-65 an odd integer of 66 bits, so r = x * 2^65 - k * P is exact, and the result is
// plus or minus the sine or cosine of t = |r| * 2^-65 <= p / 4, by k mod 4. t has at most
// 66 significant bits: the paths take it exactly.
#pragma once

#include "x87/soft/core/strategy.h"

namespace calc::soft {

// What is left of the operand: t = |r| exactly, the function of t to take and the sign of
// the result.
struct TrigArgument {
    Unpacked r;  // r.negative unused; r.m has at most 66 significant bits
    bool cosine;
    bool negative;
};

// x finite, not zero, |x| < 2^63.
TrigArgument reduce_trig(Extended x, bool cosine);

// t below 2^-32 for the sine, 2^-33 for the cosine: no approximation, the result is that of
// a value just below t or 1 (fast.cpp says why). Answers true with it, flags raised;
// false for a larger t.
bool trig_tiny(const TrigArgument& a, Extended& result);

// The 128-bit path's approximation of t's sine or cosine (t not tiny as trig_tiny has it),
// with its error bound: the true value lies strictly within `error` units of m's lowest bit.
Approximation trig_fast_approximation(const TrigArgument& a);

// The 256-bit path's (the cosine for t >= 2^-33 only).
WideApproximation trig_wide_approximation(const TrigArgument& a);

// The tiny case, then fast_then_wide on the two approximations, each made inexact (a sticky
// bit and a unit more of error: the true value is never representable, see entry.cpp).
Decided trig_settled(const TrigArgument& a, bool skip_fast);

// fsin and fcos with the path each took (trig_settled's, or before it: special for a NaN,
// infinity, unsupported operand or |x| >= 2^63; exact for x = 0). `skip_fast` goes straight
// to the wide path.
Decided sine_traced(Extended x, bool skip_fast = false);
Decided cosine_traced(Extended x, bool skip_fast = false);

}  // namespace calc::soft
