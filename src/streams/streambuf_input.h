// The input side of a stream buffer: the characters of the read area handed out one by
// one, refills when they are used up, and characters put back.
#pragma once

#include "streams/streambuf.h"

namespace calc {

// Out of line, for when no character is available: refills the read area, then answers
// the character at the read position, or end_of_input when the refill delivers nothing.
int streambuf_underflow(StreamBuf& buf);

// The character at the read position (0..255), refilling first when none is available;
// end_of_input when the refill delivers nothing.
inline int streambuf_peek(StreamBuf& buf) {
    if (buf.get_next < buf.get_end) return static_cast<unsigned char>(*buf.get_next);
    return streambuf_underflow(buf);
}

// The same, and the read position moves past the character.
inline int streambuf_take(StreamBuf& buf) {
    if (buf.get_next < buf.get_end) return static_cast<unsigned char>(*buf.get_next++);
    int c = streambuf_underflow(buf);
    if (c != end_of_input) ++buf.get_next;
    return c;
}

// Takes the character at the read position and peeks at the one after it.
inline int streambuf_advance(StreamBuf& buf) {
    if (buf.get_next < buf.get_end) {
        ++buf.get_next;
        if (buf.get_next < buf.get_end) return static_cast<unsigned char>(*buf.get_next);
        return streambuf_underflow(buf);
    }
    streambuf_take(buf);
    return streambuf_peek(buf);
}

// Takes the white space (blank, 9 to 13) at the read position and after it, refilling as
// often as it takes, and answers the first other character, or end_of_input. The handle
// is asked exactly as taking the characters one by one would ask it; white space the
// translation would deliver only to be passed over is not translated at all.
int streambuf_skip_white_space(StreamBuf& buf);

// Stores c in front of the read position when the read position lies above the block
// start; false (and c dropped) when there is no room.
bool streambuf_put_back(StreamBuf& buf, char c);

}  // namespace calc
