// fpatan taken apart for the tests: which way each operand was decided, and each path on its
// own, so that the hard operands can be shown to reach the path meant for them.
#pragma once

#include "x87/soft/core/strategy.h"

namespace calc::soft {

// fpatan with the path it took (fast_then_wide's, or before it: special for a NaN or
// unsupported operand or an exact zero result; exact for y/x exact and below 2^-33, which
// rounds as a value just below y/x; tiny for y/x inexact and below 2^-66, which rounds as
// y/x itself). `skip_fast` goes straight to the wide path.
Decided partial_arctangent_traced(Extended y, Extended x, bool skip_fast = false);

// The fast and the wide path's approximations of the angle of finite, non-zero y and x.
Approximation atan_fast_approximation(Extended y, Extended x);
WideApproximation atan_wide_approximation(Extended y, Extended x);

// The table step of both paths for q >= 2^-6 (q = |y|/|x| or |x|/|y|, at most 1): j =
// floor(64 q) and d = (q - j/64)/(1 + q j/64), as d x 2^128 and d x 2^256. False where q
// is below 2^-6 or 1, where no step is taken.
struct AtanTableStep {
    unsigned j;
    u128 d;
};
struct WideAtanTableStep {
    unsigned j;
    U256 d;
};
bool atan_table_step(Extended y, Extended x, AtanTableStep& fast, WideAtanTableStep& wide);

}  // namespace calc::soft
