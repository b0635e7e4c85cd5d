// Rows of fsin and fcos with their correctly rounded results under each rounding mode, from
// MPFR at 400 bits (tests/x87/tables/make_trig_cases.cpp writes cases.inc), and the
// way the software unit is meant to reach each one.
#pragma once

#include <cstdint>

#include "x87/soft/core/strategy.h"
#include "x87/unit_table.h"

namespace calc::test {

using soft::Path;

struct TrigRow {
    bool cosine;
    Bits x;
    Bits nearest;
    Bits down;
    Bits up;
    Bits chop;
    std::uint8_t flags[4];  // with every exception masked, in the same order: a tiny sine
                            // underflows in some modes only
    Path path;
    const char* what;
};

}  // namespace calc::test
