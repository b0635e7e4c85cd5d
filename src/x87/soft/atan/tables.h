// fpatan's constants (tables.inc, written by a table maker that checks them against MPFR),
// one copy for the family's files.
#pragma once

#include <cstdint>

namespace calc::soft::atan_detail {

#include "x87/soft/atan/tables.inc"

}  // namespace calc::soft::atan_detail
