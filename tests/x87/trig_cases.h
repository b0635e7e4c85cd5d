// Rows of fsin and fcos with their correctly rounded results under each rounding mode, from
// MPFR at 400 bits (tests/x87/tables/make_trig_cases.cpp writes trig_cases.inc), and the
// way the software unit is meant to reach each one.
#pragma once

#include <cstdint>

#include "x87/unit_table.h"

namespace calc::test {

enum class TrigPath {
    special,  // NaN, infinity, unsupported, |x| >= 2^63: no computing
    exact,    // x = 0
    fast,     // the 128-bit approximation decides
    wide,     // only the 256-bit one does
};

struct TrigRow {
    bool cosine;
    Bits x;
    Bits nearest;
    Bits down;
    Bits up;
    Bits chop;
    std::uint8_t flags[4];  // with every exception masked, in the same order: a tiny sine
                            // underflows in some modes only
    TrigPath path;
    const char* what;
};

}  // namespace calc::test
