// The reading side of text mode: carriage returns and byte 26 on the way in.
#pragma once

#include <cstddef>

#include "streams/device.h"

namespace calc {

// The reading side of handle 0: carriage returns dropped, byte 26 ends the input for good.
struct TextInput {
    const Device* device = nullptr;
    bool end_mark = false;  // set once byte 26 has been met; never cleared
};

// One request for up to n (>= 1) bytes through the translation. Answers the count
// delivered, 0 at the end of input, -1 when the device reports an error.
long text_read(TextInput& input, char* into, std::size_t n);

}  // namespace calc
