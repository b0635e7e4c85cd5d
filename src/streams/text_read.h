// The reading side of text mode: carriage returns and byte 26 on the way in.
#pragma once

#include <cstddef>

#include "streams/device.h"

namespace calc {

// The state of the reading side of handle 0: carriage returns dropped, byte 26 ends the
// input for good.
struct TextInput {
    bool end_mark = false;  // set once byte 26 has been met; never cleared
};

// One request for up to n (>= 1) bytes from the device through the translation. Answers
// the count delivered, 0 at the end of input, -1 when the device reports an error.
long text_read(const Device& device, TextInput& input, char* into, std::size_t n);

// The same request for a reader that passes over white space (blank, and 9 to 13, carriage
// return among them): the device is asked exactly as text_read asks it, but the white
// space in front of the first other byte delivered is passed over, request after request,
// and not delivered. The delivered bytes start at into + start.
long text_read_past_white_space(const Device& device, TextInput& input, char* into,
                                std::size_t n, std::size_t& start);

}  // namespace calc
