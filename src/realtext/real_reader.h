// The real reader: a real number scanned from an input stream, in extended precision, and
// rounded to double where it is stored.
#pragma once

#include "streams/istream.h"
#include "x87/extended.h"

namespace calc {

// Skips white space, then scans a real number; the target changes only when one was read.
InputStream& read_real(InputStream& s, double& target);

// The scan alone (after the prefix): the value in extended precision, or false when the
// text is not a number (fail, and end-of-file at the end of input, are then set).
bool scan_real(InputStream& s, Extended& value);

}  // namespace calc
