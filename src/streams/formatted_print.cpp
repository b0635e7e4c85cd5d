#include "streams/formatted_print.h"

#include "streams/bytes.h"
#include "streams/ostream.h"
#include "streams/streambuf.h"

namespace calc {
namespace {

// Hands one piece to the stream and sends it on at once, so that a report reaches the
// handle while it is being written. Errors of the error stream are not reported: a piece
// that cannot be written is lost, and the stream's state is left alone so that a later
// report still gets its chance.
void hand_piece(OutputStream& s, const char* piece, std::size_t length) {
    if (length == 0 || s.buf == nullptr) return;
    streambuf_put_bytes(*s.buf, piece, length);
    streambuf_flush(*s.buf);
}

}  // namespace

void formatted_print(OutputStream& s, const char* format, const char* const* texts, int count) {
    int next = 0;
    const char* literal = format;
    const char* p = format;
    while (*p != '\0') {
        if (p[0] != '%' || p[1] != 's') {
            ++p;
            continue;
        }
        hand_piece(s, literal, static_cast<std::size_t>(p - literal));
        // A missing or null text inserts nothing rather than reading beyond the arguments.
        if (next < count && texts[next] != nullptr)
            hand_piece(s, texts[next], text_length(texts[next]));
        ++next;
        p += 2;
        literal = p;
    }
    hand_piece(s, literal, static_cast<std::size_t>(p - literal));
}

}  // namespace calc
