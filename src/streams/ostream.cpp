// Writing one field on an output stream: the prefix step, fill, the sign or other prefix,
// the body, and the suffix step that flushes a stream set to flush after each write.
#include "streams/ostream.h"

#include "streams/bytes.h"
#include "x87/extended.h"

namespace calc {
namespace {

bool has_format(const OutputStream& s, std::uint32_t flag) {
    return (s.format.flags & flag) != 0;
}

// The first refused fill character sets bad and ends the filling.
void put_fill(OutputStream& s, long n) {
    for (; n > 0; --n) {
        if (streambuf_put(*s.buf, static_cast<char>(s.format.fill)) == end_of_input) {
            set_flags(s.state, bad_flag);
            return;
        }
    }
}

[[gnu::always_inline]] inline void put_part(OutputStream& s, const char* text, std::size_t length) {
    if (has_failed(s.state) || length == 0) return;
    if (streambuf_put_bytes(*s.buf, text, length) < length) set_flags(s.state, bad_flag);
}

// Fill, prefix and body in the order the adjustment asks for; n fill characters.
[[gnu::noinline]] void put_adjusted(OutputStream& s, const char* body, std::size_t body_length,
                                    const char* prefix, std::size_t prefix_length, long n) {
    bool left = has_format(s, left_format);
    bool internal = has_format(s, internal_format);
    if (!left && !internal) put_fill(s, n);
    put_part(s, prefix, prefix_length);
    if (!has_failed(s.state) && internal) put_fill(s, n);
    put_part(s, body, body_length);
    if (!has_failed(s.state) && left) put_fill(s, n);
}

// The steps of every field, written out in each caller.
[[gnu::always_inline]] inline void put_field(OutputStream& s, const char* body,
                                             std::size_t body_length, const char* prefix,
                                             std::size_t prefix_length) {
    // A fault pending from the computation of this field ends the run before any of it is
    // written.
    unit::wait();
    if (has_failed(s.state)) return;
    if (s.buf == nullptr) {
        set_flags(s.state, bad_flag);
        return;
    }
    if (s.tie != nullptr) flush(*s.tie);

    long n = static_cast<long>(s.format.width) - static_cast<long>(prefix_length) -
             static_cast<long>(body_length);
    s.format.width = 0;
    // Most fields, every text among them, have neither fill nor prefix: the body alone.
    if (n > 0 || prefix_length != 0)
        put_adjusted(s, body, body_length, prefix, prefix_length, n);
    else
        put_part(s, body, body_length);

    if (has_format(s, flush_each_write_format) && !has_failed(s.state)) flush(s);
}

}  // namespace

void write_field(OutputStream& s, const char* body, std::size_t body_length, const char* prefix,
                 std::size_t prefix_length) {
    put_field(s, body, body_length, prefix, prefix_length);
}

OutputStream& write_text(OutputStream& s, const char* text) {
    put_field(s, text, text != nullptr ? text_length(text) : 0, nullptr, 0);
    return s;
}

OutputStream& write_text(OutputStream& s, const char* text, std::size_t length) {
    put_field(s, text, length, nullptr, 0);
    return s;
}

bool flush(OutputStream& s) {
    if (s.buf == nullptr) return true;
    if (streambuf_flush(*s.buf)) return true;
    set_flags(s.state, bad_flag);
    return false;
}

}  // namespace calc
