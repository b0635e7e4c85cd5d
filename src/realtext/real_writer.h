// The real writer: a value as text in the program's own real-number form, and the steps
// of that text, exposed for testing (each shows in the text for some values).
#pragma once

#include <cstddef>
#include <cstdint>

#include "realtext/decimal_form.h"
#include "streams/ostream.h"
#include "x87/extended.h"

namespace calc {

// The 60-character area a real's text is built in. Characters beyond it are dropped, which
// no value of the program's format settings comes near.
struct RealText {
    static constexpr std::size_t capacity = 60;
    char chars[capacity];
    std::size_t length = 0;
};

// Digits before the point (or "0"), the point, `precision` digits after it, then trailing
// zeros and a bare point removed unless show point is set.
void write_fixed_digits(DecimalForm& form, RealText& text);

// One digit, the point and `precision` digits, the exponent letter, its sign and at least
// two exponent digits.
void write_exponent_form(DecimalForm& form, RealText& text);

// The body of a real under the given format settings; the sign is left to the prefix.
DecimalForm real_body(Extended x, const FormatState& format, RealText& text);

// The prefix of a real: "-" when negative, "+" under show sign for a non-zero value, or "".
const char* sign_prefix(const DecimalForm& form, std::uint32_t flags);

// The value in the program's own real-number form, as one field whose prefix is its sign.
OutputStream& write_real(OutputStream& s, Extended x);

// The double widened exactly, then written as a real.
OutputStream& write_double(OutputStream& s, double x);

}  // namespace calc
