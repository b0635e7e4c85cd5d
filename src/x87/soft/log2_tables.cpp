// The tables' one definition (the literals are the table maker's output).
#include "x87/soft/log2_tables.h"

namespace calc::soft::logarithm {
#include "x87/soft/log2_tables.inc"
}  // namespace calc::soft::logarithm
