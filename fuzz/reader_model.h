// Shared by the reader fuzz targets: the layout of a fuzz input, an independent model of
// what the reading side of handle 0 delivers and of what a read takes, and the plumbing
// that runs the program's own input stream over the in-memory device.
//
// Fuzz input layout:
//   byte 0      bits 0-2: number k of request boundaries that follow (0..7)
//               bits 3-5: state of the stream before the first read
//                         (0-3 good, 4 end-of-file, 5 fail, 6 bad, 7 hard-failure)
//               bits 6-7: number of reads chained on the stream, minus 1 (1..4)
//   bytes 1..k  request boundaries, each the distance from the previous one
//   the rest    the bytes the device delivers
// An empty input is one read on a good stream over no bytes.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "x87/fp_constants.h"
#include "x87/extended.h"
#include "streams/istream.h"
#include "support/memory_streams.h"
#include "streams/streambuf.h"

namespace fuzz {

// A check that stays on in every build type (NDEBUG does not remove it).
#define FUZZ_CHECK(cond, ...)                                                    \
    do {                                                                         \
        if (!(cond)) {                                                           \
            std::fprintf(stderr, "check failed at %s:%d: %s\n", __FILE__, __LINE__, \
                         #cond);                                                 \
            std::fprintf(stderr, __VA_ARGS__);                                   \
            std::fprintf(stderr, "\n");                                          \
            std::abort();                                                        \
        }                                                                        \
    } while (0)

using calc::x87::invalid_flag;
using calc::x87::overflow_flag;
using calc::x87::zero_divide_flag;

// Digit strings of at most this many significant digits have a value below 10^4932, inside
// the extended range; from two more digits on the value is at least 10^4933, beyond it; in
// between the leading digits decide. The one bound of every check on the digit overflow.
inline constexpr std::size_t digits_always_in_range = 4932;
inline constexpr std::size_t digits_always_overflowing = digits_always_in_range + 2;

// The unit as the targets run it: everything masked, extended precision, nearest; no
// exception flag left over from the previous input.
inline void unit_reset() {
    if (calc::unit::control_word() != calc::x87::initial_control_word)
        calc::unit::load_control_word(calc::x87::initial_control_word);
    calc::unit::clear_exceptions();
}

struct FuzzInput {
    unsigned initial_state = 0;
    int reads = 1;
    std::vector<std::size_t> request_ends;
    const char* bytes = "";
    std::size_t size = 0;
};

inline FuzzInput parse_input(const std::uint8_t* data, std::size_t size) {
    FuzzInput in;
    if (size == 0) return in;
    unsigned head = data[0];
    std::size_t k = head & 7u;
    static const unsigned states[8] = {0, 0, 0, 0, 0x01, 0x02, 0x04, 0x80};
    in.initial_state = states[(head >> 3) & 7u];
    in.reads = 1 + static_cast<int>(head >> 6);
    if (k > size - 1) k = size - 1;
    std::size_t end = 0;
    for (std::size_t i = 0; i < k; ++i) {
        end += data[1 + i];
        in.request_ends.push_back(end);
    }
    in.bytes = reinterpret_cast<const char*>(data + 1 + k);
    in.size = size - 1 - k;
    return in;
}

// ---- the model -------------------------------------------------------------------------

// The characters handle 0 delivers, request after request of 512 bytes, from a device that
// ends each read at the next request boundary: carriage returns dropped (one at the end of
// a received run is replaced by the next byte, whatever it is), byte 26 ends everything.
inline std::vector<int> delivered_characters(const FuzzInput& in) {
    std::vector<int> out;
    std::size_t position = 0;
    auto device_read = [&](std::size_t n) {
        std::size_t end = in.size;
        for (std::size_t e : in.request_ends)
            if (e > position) {
                end = e < in.size ? e : in.size;
                break;
            }
        std::size_t count = end - position < n ? end - position : n;
        position += count;
        return count;
    };
    for (;;) {
        std::size_t start = position;
        std::size_t got = device_read(512);
        if (got == 0) return out;
        for (std::size_t i = start; i < start + got; ++i) {
            unsigned char b = static_cast<unsigned char>(in.bytes[i]);
            if (b == 26) return out;
            if (b != 13) {
                out.push_back(b);
            } else if (i + 1 == start + got) {
                std::size_t at = position;
                if (device_read(1) == 1) out.push_back(static_cast<unsigned char>(in.bytes[at]));
            }
        }
    }
}

inline bool is_space(int c) { return c == ' ' || (c >= 9 && c <= 13); }
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }

// What a stream holds in the model: the characters still to come, and the state.
struct ModelStream {
    std::vector<int> chars;
    std::size_t pos = 0;
    unsigned state = 0;

    int at(std::size_t i) const { return i < chars.size() ? chars[i] : -1; }
    bool skip_space() {  // false at the end of input
        while (is_space(at(pos))) ++pos;
        return at(pos) != -1;
    }
};

inline void model_read_char(ModelStream& m, char& c) {
    if (m.state != 0) return;
    if (!m.skip_space()) {
        m.state |= 1;
        return;
    }
    c = static_cast<char>(m.chars[m.pos++]);
}

// Room is always there where the targets put back: right after a character was taken, and
// in front of the read position after a refill or at creation.
inline void model_put_back(ModelStream& m, char c) {
    if ((m.state & 0x86) != 0) return;
    int v = static_cast<unsigned char>(c);
    if (m.pos > 0)
        m.chars[--m.pos] = v;
    else
        m.chars.insert(m.chars.begin(), v);
    m.state &= ~1u;
}

// The grammar: [+-] (digits [. digits*] | . digits) [(e|E) [+-] digits]. Answers true and
// the accepted text when a number was read; false otherwise (state changed as a read
// changes it, characters taken as a read takes them).
inline bool model_read_real(ModelStream& m, std::string& text) {
    if (m.state != 0) return false;
    if (!m.skip_space()) {
        m.state |= 1;
        return false;
    }
    std::size_t j = m.pos;
    auto fail = [&] {
        m.state |= m.at(j) == -1 ? 3u : 2u;
        m.pos = j;
        return false;
    };
    if (m.at(j) == '+' || m.at(j) == '-') ++j;
    std::size_t digits = 0;
    while (is_digit(m.at(j))) ++j, ++digits;
    if (m.at(j) == '.') {
        ++j;
        while (is_digit(m.at(j))) ++j, ++digits;
    }
    if (digits == 0) return fail();
    if (m.at(j) == 'e' || m.at(j) == 'E') {
        ++j;
        if (m.at(j) == '+' || m.at(j) == '-') ++j;
        if (!is_digit(m.at(j))) return fail();
        while (is_digit(m.at(j))) ++j;
    }
    text.assign(m.chars.begin() + static_cast<long>(m.pos), m.chars.begin() + static_cast<long>(j));
    m.pos = j;
    return true;
}

// Significant mantissa digits of an accepted text (leading zeros do not count).
inline std::size_t significant_digits(const std::string& text) {
    std::size_t count = 0;
    for (char c : text) {
        if (c == 'e' || c == 'E') break;
        if (is_digit(c) && (count > 0 || c != '0')) ++count;
    }
    return count;
}

// The decimal scale of an accepted text: the exponent less the digits after the point;
// beyond +-10^6 it is held there (those texts are zeros or out of range anyway).
inline long decimal_scale(const std::string& text) {
    long fraction = 0, exponent = 0;
    bool point = false, negative = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') point = true;
        else if (point && is_digit(text[i])) ++fraction;
    }
    if (i < text.size()) {
        ++i;
        if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
        for (; i < text.size(); ++i)
            if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
    }
    return (negative ? -exponent : exponent) - fraction;
}

inline constexpr double largest = 1.7976931348623157e308;

// The double read from `text` agrees with the text: the sign always, and the value within
// the few units in the last place that the reader's own arithmetic allows (it is not
// always the nearest double); beyond the range of a double, -M or M.
inline void check_value(const std::string& text, double got, bool range_error) {
    FUZZ_CHECK(std::isfinite(got), "text %.200s read as %a", text.c_str(), got);
    FUZZ_CHECK(std::signbit(got) == (text[0] == '-'), "text %.200s read as %a", text.c_str(), got);
    if (range_error) FUZZ_CHECK(std::fabs(got) == largest, "range error but %a for %.200s", got, text.c_str());
    double want = std::strtod(text.c_str(), nullptr);
    if (std::isinf(want) || std::fabs(want) == largest) {
        FUZZ_CHECK(std::fabs(got) == largest, "text %.200s read as %a, not M", text.c_str(), got);
        return;
    }
    double diff = std::fabs(got - want);
    bool near = diff <= 1e-13 * std::fabs(want) || diff <= 2 * 4.9406564584124654e-324;
    FUZZ_CHECK(near, "text %.200s read as %a (%.17g), nearest %a (%.17g)", text.c_str(), got, got,
               want, want);
    // Below the scales built from the power of ten the value is formed separately and is
    // held to one unit in the last place of the nearest double, while the digit value is
    // exact (19 significant digits or fewer).
    long scale = decimal_scale(text);
    if (scale < -306 && significant_digits(text) <= 19 && want != 0) {
        double unit = std::nextafter(std::fabs(want), INFINITY) - std::fabs(want);
        FUZZ_CHECK(diff <= unit, "text %.200s read as %a (%.17g), nearest %a (%.17g)", text.c_str(),
                   got, got, want, want);
    }
}

// ---- the program's side ------------------------------------------------------------------

// The program's input stream over the fuzz input, on the tests' own in-memory console: a
// block of its own, each read ending at the next request boundary.
inline std::vector<std::string> requests_of(const FuzzInput& input) {
    std::vector<std::string> requests;
    std::size_t from = 0;
    for (std::size_t end : input.request_ends) {
        std::size_t to = end < input.size ? end : input.size;
        if (to < from) to = from;
        requests.emplace_back(input.bytes + from, to - from);
        from = to;
    }
    requests.emplace_back(input.bytes + from, input.size - from);
    return requests;
}

struct Harness : calc::test::InputConsole {
    explicit Harness(const FuzzInput& input) : InputConsole(requests_of(input)), stream(in) {
        stream.state.value = input.initial_state;
    }

    // Everything still unread, taken straight from the buffer.
    std::vector<int> drain() {
        std::vector<int> rest;
        for (char c : unread()) rest.push_back(static_cast<unsigned char>(c));
        return rest;
    }

    calc::InputStream& stream;
};

// What both reader targets start from: the input taken apart by its layout, the model of
// the stream over the characters the device will deliver, and the stream itself.
struct ReaderRun {
    ReaderRun(const std::uint8_t* data, std::size_t size)
        : in(parse_input(data, size)), model{delivered_characters(in), 0, in.initial_state},
          h(in) {}

    FuzzInput in;
    ModelStream model;
    Harness h;
};

inline void check_rest(const ModelStream& m, const std::vector<int>& rest) {
    std::vector<int> want(m.chars.begin() + static_cast<long>(m.pos), m.chars.end());
    if (rest == want) return;
    std::size_t i = 0;
    while (i < rest.size() && i < want.size() && rest[i] == want[i]) ++i;
    FUZZ_CHECK(false, "unread rest differs at %zu: %zu characters left, %zu expected (%d vs %d)", i,
               rest.size(), want.size(), i < rest.size() ? rest[i] : -1,
               i < want.size() ? want[i] : -1);
}

}  // namespace fuzz
