#include "realtext/real_writer.h"

#include "streams/ostream.h"

namespace calc {
namespace {

// Appends one character while there is room. The length is passed apart from the text so
// that a loop can keep its own copy of it in a register (write_fixed_digits).
void append_at(RealText& text, std::size_t& length, char c) {
    if (length < RealText::capacity) text.chars[length++] = c;
}

void append(RealText& text, char c) {
    append_at(text, text.length, c);
}

// Removes trailing zeros after the point at `point`, then a bare point; never a digit
// before it.
void remove_zeros_after(RealText& text, std::size_t point) {
    while (text.length > point + 1 && text.chars[text.length - 1] == '0') --text.length;
    if (text.length == point + 1) --text.length;
}

void append_exponent(RealText& text, char letter, int exponent) {
    append(text, letter);
    append(text, exponent < 0 ? '-' : '+');
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    if (magnitude < 10) append(text, '0');
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) append(text, digits[--count]);
}

bool exponent_form_chosen(int exponent, int precision, std::uint32_t flags) {
    if ((flags & fixed_format) != 0) return false;
    if ((flags & scientific_format) != 0) return true;
    return exponent < -4 || exponent > precision;
}

}  // namespace

void write_fixed_digits(DecimalForm& form, RealText& text) {
    // The mantissa and the length stay in registers for the loop; both go back at the end.
    Extended mantissa = form.mantissa;
    std::size_t length = text.length;
    int precision = form.precision;
    int n = form.exponent + 1;
    if (n > 0) {
        for (; n > 0; --n) append_at(text, length, next_digit(mantissa));
    } else {
        append_at(text, length, '0');
    }
    // Where the point goes, when there is room for it: the zeros to remove follow it. With
    // no room there is no point, and so nothing to remove.
    std::size_t point = RealText::capacity;
    if (precision != 0 || form.show_point) {
        if (length < RealText::capacity) point = length;
        append_at(text, length, '.');
    }
    for (int i = 0; i < precision; ++i) {
        if (n < 0) {
            append_at(text, length, '0');
            ++n;
        } else {
            append_at(text, length, next_digit(mantissa));
        }
    }
    form.mantissa = mantissa;
    text.length = length;
    if (precision != 0 && !form.show_point && point < RealText::capacity)
        remove_zeros_after(text, point);
}

void write_exponent_form(DecimalForm& form, RealText& text) {
    apply_rounding_step(form, form.precision);
    int exponent = form.exponent;
    form.exponent = 0;
    write_fixed_digits(form, text);
    append_exponent(text, form.exponent_letter, exponent);
}

DecimalForm real_body(Extended x, const FormatState& format, RealText& text) {
    DecimalForm form = decompose(x);
    // The form is chosen by the exponent before rounding.
    int exponent = form.exponent;
    form.exponent_letter = (format.flags & uppercase_format) != 0 ? 'E' : 'e';
    form.precision = format.precision > 0 ? format.precision : 6;
    form.show_point = (format.flags & show_point_format) != 0;
    text.length = 0;
    if (exponent_form_chosen(exponent, form.precision, format.flags)) {
        write_exponent_form(form, text);
    } else {
        apply_rounding_step(form, exponent + form.precision);
        write_fixed_digits(form, text);
    }
    return form;
}

const char* sign_prefix(const DecimalForm& form, std::uint32_t flags) {
    if (form.negative) return "-";
    if ((flags & show_sign_format) != 0 && !form.zero) return "+";
    return "";
}

OutputStream& write_real(OutputStream& s, Extended x) {
    RealText text;
    DecimalForm form = real_body(x, s.format, text);
    const char* prefix = sign_prefix(form, s.format.flags);
    std::size_t prefix_length = prefix[0] != '\0' ? 1 : 0;
    write_field(s, text.chars, text.length, prefix, prefix_length);
    return s;
}

OutputStream& write_double(OutputStream& s, double x) {
    return write_real(s, (Extended)x);
}

}  // namespace calc
