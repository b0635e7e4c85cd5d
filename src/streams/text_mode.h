// Text mode of the operating-system handles: line ends on the way out, carriage returns
// and byte 26 on the way in.
#pragma once

#include <cstddef>

#include "streams/device.h"

namespace calc {

// Writes n bytes to the device with every line feed preceded by a carriage return, through
// a 128-byte translation area (written out whenever it holds 128 bytes or more, and at the
// end). Answers the number of the n source bytes taken; fewer than n is a failure.
std::size_t text_write(const Device& device, const char* bytes, std::size_t n);

// The reading side of handle 0: carriage returns dropped, byte 26 ends the input for good.
struct TextInput {
    const Device* device = nullptr;
    bool end_mark = false;  // set once byte 26 has been met; never cleared
};

// One request for up to n (>= 1) bytes through the translation. Answers the count
// delivered, 0 at the end of input, -1 when the device reports an error.
long text_read(TextInput& input, char* into, std::size_t n);

}  // namespace calc
