// The input side of a stream buffer: refilling the read area from the handle, handing
// characters out, and putting them back.
#include "streams/streambuf_input.h"

namespace calc {
namespace {

// The start of the put-back room: the block, or the spare bytes when there is none.
char* room_start(StreamBuf& buf) {
    return buf.block != nullptr ? buf.block : buf.spare;
}

// Asks the handle for up to a read area's worth of bytes. False at the end of input; an
// error of the handle counts as the end of input and leaves both positions as they were.
bool refill(StreamBuf& buf) {
    char* area = room_start(buf) + putback_room;
    std::size_t wanted = buf.block != nullptr ? area_size : 1;
    long got = text_read(buf.text_input, area, wanted);
    if (got < 0) return false;
    buf.get_next = area;
    buf.get_end = area + got;
    return got > 0;
}

}  // namespace

int streambuf_underflow(StreamBuf& buf) {
    if (buf.get_next >= buf.get_end && !refill(buf)) return end_of_input;
    return static_cast<unsigned char>(*buf.get_next);
}

bool streambuf_put_back(StreamBuf& buf, char c) {
    if (buf.get_next == nullptr || buf.get_next <= room_start(buf)) return false;
    *--buf.get_next = c;
    return true;
}

}  // namespace calc
