// Reading a real number: the scan of its text, the value in extended precision, and the
// store into a double.
//
// The value is deliberately not always the double nearest to the text: the digits are
// folded in extended precision, the power of ten is built by squaring in double
// precision, and the quotient or product is rounded twice. Those are the numbers the
// program has always given, so every step keeps its precision.
#include "realtext/real_reader.h"

#include <cstdint>

#include "realtext/far_scale.h"
#include "runtime/error_number.h"
#include "streams/bytes.h"
#include "streams/istream.h"
#include "streams/streambuf_input.h"
#include "x87/extended.h"

namespace calc {
namespace {

constexpr std::int32_t exponent_cap = 49320;  // exponent digits beyond this are ignored
constexpr std::int64_t scale_limit = 493200;  // the decimal scale stays within +-this

bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

// The scale moved down by `count` digits; it saturates rather than wrapping round to a
// huge positive scale, as this far down the value is a zero anyway.
void move_scale_down(std::int32_t& scale, std::int64_t count) {
    std::int64_t moved = scale - count;
    scale = moved < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(moved);
}

// The character at the read position is a 0 that leaves the value as it is: takes it and
// every 0 after it in the read area at once, adds their number to `count`, and peeks at
// what follows (refilling when the area is used up).
int skip_zeros(StreamBuf& buf, std::int64_t& count) {
    std::size_t available = static_cast<std::size_t>(buf.get_end - buf.get_next);
    std::size_t zeros = span_of_byte(buf.get_next, available, '0');
    buf.get_next += zeros;
    count += static_cast<std::int64_t>(zeros);
    return streambuf_peek(buf);
}

// Folds the digits that start with c, the character at the read position, and answers the
// character after them. The digits available are folded straight from the read area, a
// span at a time, each digit as D times 10 plus the digit (the product rounded to
// extended, then the sum); the buffer is asked for more only when they are used up. In the
// fraction (`scale` given) each digit moves the scale down by one.
// `zero` tells that the value is still the +0 it started as: a 0 digit folded into it gives
// +0 again, exactly and without any exception, so there is nothing to compute for it, and
// a span of them is passed over in one go.
[[gnu::always_inline]] inline int fold_digits(StreamBuf& buf, int c, Extended& digit_value,
                                              bool& zero, std::int32_t* scale) {
    Extended value = digit_value;
    if (zero && c == '0') {
        std::int64_t zeros = 0;
        while (c == '0') c = skip_zeros(buf, zeros);
        if (scale != nullptr) move_scale_down(*scale, zeros);
    }
    while (is_digit(c)) {
        zero = false;  // the first digit here is not a 0, or follows one that was not
        const char* next = buf.get_next;
        std::size_t digits = digit_span(next, static_cast<std::size_t>(buf.get_end - next));
        // A digit value beyond the extended range overflows here, and the trap arrives
        // at once, before anything else is taken.
        value = unit::fold_digits(value, next, digits);
        if (scale != nullptr) move_scale_down(*scale, static_cast<std::int64_t>(digits));
        buf.get_next += digits;
        c = streambuf_peek(buf);
    }
    digit_value = value;
    return c;
}

// The character that ended the scan decides whether end-of-file joins fail.
bool scan_failed(InputStream& s, int c) {
    set_flags(s.state, c == end_of_input ? fail_flag | eof_flag : fail_flag);
    return false;
}

// The exponent after "e" or "E" (the current character): false when no digit follows the
// letter and its optional sign. Otherwise the scale moves by it, within +-scale_limit.
bool scan_exponent(StreamBuf& buf, int& c, std::int32_t& scale) {
    c = streambuf_advance(buf);
    bool negative = c == '-';
    if (c == '+' || c == '-') c = streambuf_advance(buf);
    if (!is_digit(c)) return false;
    // Leading zeros leave the exponent 0: passed over in one go.
    std::int64_t zeros = 0;
    while (c == '0') c = skip_zeros(buf, zeros);
    std::int32_t exponent = 0;
    for (; is_digit(c); c = streambuf_advance(buf))
        if (exponent < exponent_cap) exponent = exponent * 10 + (c - '0');
    std::int64_t moved = negative ? std::int64_t{scale} - exponent : std::int64_t{scale} + exponent;
    if (negative && moved < -scale_limit) moved = -scale_limit;
    if (!negative && moved > scale_limit) moved = scale_limit;
    scale = static_cast<std::int32_t>(moved);
    return true;
}

// 10^n for n up to highest_scale, by squaring: every product is formed in extended
// precision and rounded to double, as the double P and Q are held.
double double_rounded_power_of_ten(std::int32_t n) {
    double p = 1.0;
    double q = 10.0;
    while (n > 0) {
        if ((n & 1) != 0)
            p = unit::round_to_double(static_cast<Extended>(p) * static_cast<Extended>(q));
        n /= 2;
        if (n > 0)
            q = unit::round_to_double(static_cast<Extended>(q) * static_cast<Extended>(q));
    }
    return p;
}

// The range answer of the scan: M, with the range-error code.
Extended out_of_range() {
    error_number = range_error_code;
    return largest_double;
}

// The magnitude of D x 10^S.
Extended magnitude(Extended digit_value, std::int32_t scale) {
    if (scale > highest_scale && digit_value != 0.0) return out_of_range();
    if (scale > highest_scale || scale < lowest_scale) return far_scale_value(digit_value, scale);
    std::int32_t n = scale < 0 ? -scale : scale;
    Extended p = static_cast<Extended>(double_rounded_power_of_ten(n));
    if (scale < 0) return digit_value / p;
    if (scale == 0) return digit_value;
    if (digit_value > 1.0 && largest_double / digit_value < p) return out_of_range();
    return p * digit_value;
}

}  // namespace

bool scan_real(InputStream& s, Extended& value) {
    StreamBuf& buf = *s.buf;
    int c = streambuf_peek(buf);
    bool negative = c == '-';
    if (c == '+' || c == '-') c = streambuf_advance(buf);

    Extended digit_value = 0.0;
    bool zero = true;  // digit_value is still +0
    bool digit_seen = false;
    if (is_digit(c)) {
        digit_seen = true;
        c = fold_digits(buf, c, digit_value, zero, nullptr);
    }
    std::int32_t scale = 0;
    if (c == '.') {
        c = streambuf_advance(buf);
        if (is_digit(c)) {
            digit_seen = true;
            c = fold_digits(buf, c, digit_value, zero, &scale);
        }
    }
    if (!digit_seen) return scan_failed(s, c);
    if ((c == 'e' || c == 'E') && !scan_exponent(buf, c, scale)) return scan_failed(s, c);

    Extended result = magnitude(digit_value, scale);
    value = negative ? -result : result;
    return true;
}

InputStream& read_real(InputStream& s, double& target) {
    if (!read_prefix(s)) return s;
    Extended value;
    if (!scan_real(s, value) || has_failed(s.state)) return s;
    if (value > largest_double || value < -largest_double) {
        error_number = range_error_code;
        target = unit::round_to_double(value < 0.0 ? -largest_double : largest_double);
        return s;
    }
    target = unit::round_to_double(value);
    return s;
}

}  // namespace calc
