// The text form of a complex value: "(re, im)" out; "(re,im)", "(re)" or "re" in.
#pragma once

#include "complex/complex.h"
#include "streams/istream.h"
#include "streams/ostream.h"

namespace calc {

// Assigns z only when the whole read succeeded (the stream has not failed).
InputStream& read_complex(InputStream& s, Complex& z);

// "(" re ", " im ")", no line end.
OutputStream& write_complex(OutputStream& s, const Complex& z);

}  // namespace calc
