// f2xm1 taken apart for the tests: which way each operand was decided, and each path on its
// own, so that the hard operands can be shown to reach the path meant for them.
#pragma once

#include "x87/soft/core/strategy.h"

namespace calc::soft {

// f2xm1 with the path it took (fast_then_wide's, or before it: special for a zero,
// infinity, NaN, unsupported operand or one out of the domain; exact for x = 1 or x = -1,
// whose results 1 and -1/2 are rational). `skip_fast` goes straight to the wide path.
Decided exp2_minus_1_traced(Extended x, bool skip_fast = false);

// The fast and the wide path's approximations of 2^x - 1 for 0 < |x| < 1.
Approximation exp2_fast_approximation(const Unpacked& x);
WideApproximation exp2_wide_approximation(const Unpacked& x);

// The fast path's reduction for 2^-7 <= |x| < 1: x = k/64 + r, k = round(64 x), r in units
// of 2^-124 (|r| within exp2::k_rounding_bound).
struct Exp2TableReduction {
    int k;
    __int128 r;
};
Exp2TableReduction exp2_table_reduction(const Unpacked& x);

}  // namespace calc::soft
