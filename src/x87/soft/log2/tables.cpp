// The tables' one definition (the literals are the table maker's output).
#include "x87/soft/log2/tables.h"

namespace calc::soft::logarithm {
#include "x87/soft/log2/tables.inc"
}  // namespace calc::soft::logarithm
