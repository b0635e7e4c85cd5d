// fpatan taken apart for the tests: which way each operand was decided, and each path on its
// own, so that the hard operands can be shown to reach the path meant for them.
#pragma once

#include "x87/soft/core/fixed.h"
#include "x87/soft/core/format.h"

namespace calc::soft {

enum class AtanPath {
    special,    // a NaN or unsupported operand, or an exact zero result: no computing
    exact,      // y/x exact and below 2^-33: the rounding of a value just below y/x
    tiny,       // y/x inexact and below 2^-66: the rounding of y/x itself
    fast,       // the 128-bit approximation settled the rounding
    wide,       // the 256-bit one settled it
    undecided,  // not even that one did: its own rounding (no operand is known to come here)
};

struct AtanTraced {
    Extended result;
    AtanPath path;
};

// fpatan with the path it took; `skip_fast` goes straight to the wide path.
AtanTraced partial_arctangent_traced(Extended y, Extended x, bool skip_fast = false);

// The fast and the wide path's approximations of the angle of finite, non-zero y and x.
Approximation atan_fast_approximation(Extended y, Extended x);
WideApproximation atan_wide_approximation(Extended y, Extended x);

}  // namespace calc::soft
