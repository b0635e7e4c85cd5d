// Reading one character and putting one back on an input stream.
#include "streams/istream.h"

#include "streams/bytes.h"

namespace calc {
namespace {

bool is_white_space(int c) {
    return c == ' ' || (c >= 9 && c <= 13);
}

}  // namespace

bool read_prefix(InputStream& s) {
    if (!good(s.state)) return false;
    // The prompt must be out before the read waits for the user.
    if (s.tie != nullptr) flush(*s.tie);
    int c = streambuf_peek(*s.buf);
    if ((s.flags & skip_white_space_format) != 0)
        if (is_white_space(c)) c = streambuf_skip_white_space(*s.buf);
    if (c == end_of_input) {
        set_flags(s.state, eof_flag);
        return false;
    }
    return true;
}

InputStream& read_char(InputStream& s, char& c) {
    if (read_prefix(s)) c = static_cast<char>(streambuf_take(*s.buf));
    return s;
}

InputStream& put_back(InputStream& s, char c) {
    if (has_failed(s.state)) return s;
    if (streambuf_put_back(*s.buf, c))
        replace_flags(s.state, read_state(s.state) & ~static_cast<unsigned>(eof_flag));
    else
        set_flags(s.state, fail_flag);
    return s;
}

}  // namespace calc
