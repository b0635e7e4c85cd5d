// An output stream: state, format settings and the buffer it writes into.
#pragma once

#include <cstddef>
#include <cstdint>

#include "streams/state.h"
#include "streams/streambuf.h"

namespace calc {

// Flag bits of the format settings. The writer reads them; nothing in the program changes
// them after set-up except flush_each_write_format (unit buffering: a flush after each
// write operation), added once by the standard streams.
enum FormatFlag : std::uint32_t {
    skip_white_space_format = 0x0001,  // input only
    left_format = 0x0002,
    internal_format = 0x0008,
    show_point_format = 0x0100,
    uppercase_format = 0x0200,
    show_sign_format = 0x0400,
    scientific_format = 0x0800,
    fixed_format = 0x1000,
    flush_each_write_format = 0x2000,
};

struct FormatState {
    std::uint32_t flags = skip_white_space_format;
    std::int16_t precision = 0;  // 0 or less stands for 6
    std::int16_t width = 0;      // applies to one field, then set back to 0
    std::int16_t fill = ' ';
};

struct OutputStream {
    StreamState state;
    FormatState format;
    StreamBuf* buf = nullptr;
    OutputStream* tie = nullptr;  // flushed before each field; no stream of the program has one
};

// Writes one field: prefix step (failed: nothing; tied: flush the tie), fill, prefix, body,
// and the suffix step (flush_each_write_format set: flush). Characters refused by the
// buffer set bad.
void write_field(OutputStream& s, const char* body, std::size_t body_length, const char* prefix,
                 std::size_t prefix_length);

// The bytes up to the NUL, as one field with no prefix.
OutputStream& write_text(OutputStream& s, const char* text);

// The same for a text whose length the caller knows (a literal's), which spares the scan
// for its end.
OutputStream& write_text(OutputStream& s, const char* text, std::size_t length);

// Writes all pending characters of the buffer; a failure sets bad. Answers success.
bool flush(OutputStream& s);

}  // namespace calc
