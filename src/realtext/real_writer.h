// The real writer: a value as text in the program's own real-number form.
#pragma once

#include "streams/ostream.h"

namespace calc {

// The value in the program's own real-number form, as one field whose prefix is its sign.
OutputStream& write_real(OutputStream& s, long double x);

// The double widened exactly, then written as a real.
OutputStream& write_double(OutputStream& s, double x);

}  // namespace calc
