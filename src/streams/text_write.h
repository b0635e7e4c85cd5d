// The writing side of text mode: line ends on the way out.
#pragma once

#include <cstddef>

#include "streams/device.h"

namespace calc {

// Writes n bytes to the device with every line feed preceded by a carriage return, through
// a 128-byte translation area (written out whenever it holds 128 bytes or more, and at the
// end). Answers the number of the n source bytes taken; fewer than n is a failure.
std::size_t text_write(const Device& device, const char* bytes, std::size_t n);

}  // namespace calc
