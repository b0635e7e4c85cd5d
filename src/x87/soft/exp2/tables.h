// f2xm1's constants (tables.inc, written by a table maker that checks them against MPFR),
// one copy for the family's files.
#pragma once

#include <cstdint>

namespace calc::soft::exp2_detail {

#include "x87/soft/exp2/tables.inc"

}  // namespace calc::soft::exp2_detail
