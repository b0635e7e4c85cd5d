// f2xm1 taken apart for the tests: which way each operand was decided, and each path on its
// own, so that the hard operands can be shown to reach the path meant for them.
#pragma once

#include "x87/soft/core/fixed.h"
#include "x87/soft/core/format.h"

namespace calc::soft {

enum class Exp2Path {
    special,    // zero, infinity, NaN, unsupported, out of domain: no computing
    exact,      // x = 1 or x = -1, whose results 1 and -1/2 are rational
    fast,       // the 128-bit approximation settled the rounding
    wide,       // the 256-bit one settled it
    undecided,  // not even that one did: its own rounding (no operand is known to come here)
};

struct Exp2Traced {
    Extended result;
    Exp2Path path;
};

// f2xm1 with the path it took; `skip_fast` goes straight to the wide path.
Exp2Traced exp2_minus_1_traced(Extended x, bool skip_fast = false);

// The fast and the wide path's approximations of 2^x - 1 for 0 < |x| < 1.
Approximation exp2_fast_approximation(const Unpacked& x);
WideApproximation exp2_wide_approximation(const Unpacked& x);

}  // namespace calc::soft
