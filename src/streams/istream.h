// An input stream: state, the skip-white-space setting, the tie and its buffer.
#pragma once

#include <cstdint>

#include "streams/ostream.h"
#include "streams/state.h"
#include "streams/streambuf_input.h"

namespace calc {

struct InputStream {
    StreamState state;
    std::uint32_t flags = skip_white_space_format;
    StreamBuf* buf = nullptr;
    OutputStream* tie = nullptr;  // flushed by the prefix of every read
};

// The first step of reading a character or a real: not good: false (nothing happens);
// flush the tie; skip white space; end of input: set end-of-file and answer false.
// True when the next character is available and is not white space.
bool read_prefix(InputStream& s);

// Skips white space, then takes one character into c (unchanged when none was taken).
InputStream& read_char(InputStream& s, char& c);

// Not failed and room: c becomes the next character read and end-of-file is cleared.
// No room: fail. Never refills, flushes or skips white space.
InputStream& put_back(InputStream& s, char c);

}  // namespace calc
