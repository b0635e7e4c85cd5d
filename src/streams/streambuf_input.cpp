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
    long got = text_read(*buf.device, buf.text_input, area, wanted);
    if (got < 0) return false;
    buf.get_next = area;
    buf.get_end = area + got;
    return got > 0;
}

// The same for a reader passing over white space: what the handle delivers starts after
// the white space in front of it.
bool refill_past_white_space(StreamBuf& buf) {
    char* area = room_start(buf) + putback_room;
    std::size_t wanted = buf.block != nullptr ? area_size : 1;
    std::size_t start = 0;
    long got = text_read_past_white_space(*buf.device, buf.text_input, area, wanted, start);
    if (got < 0) return false;
    buf.get_next = area + start;
    buf.get_end = buf.get_next + got;
    return got > 0;
}

}  // namespace

int streambuf_skip_white_space(StreamBuf& buf) {
    for (;;) {
        auto available = static_cast<std::size_t>(buf.get_end - buf.get_next);
        buf.get_next += white_space_span(buf.get_next, available);
        if (buf.get_next < buf.get_end) return static_cast<unsigned char>(*buf.get_next);
        if (!refill_past_white_space(buf)) return end_of_input;
    }
}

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
