// The decimal split of one real number, its rounding and its digits: the steps the real
// writer builds its text from.
//
// The text form is the program's own: the value is split by an estimated decimal exponent
// and a power of ten, rounded by adding a half unit of the last place, and its digits are
// taken one by one from the mantissa, all in extended precision. Each step shows in the
// text for some values, so each is kept exactly as it is and exposed for testing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "x87/extended.h"

namespace calc {

struct DecimalForm {
    std::int16_t exponent = 0;   // decimal exponent of the first digit of the mantissa
    Extended mantissa = 0;       // normally from 1 up to but not including 10 (or 20)
    bool negative = false;       // the value was below zero
    bool zero = false;           // the value compared equal to zero (either sign)
    bool show_point = false;     // keep trailing zeros and a bare point
    std::int16_t precision = 6;  // digits after the decimal point
    char exponent_letter = 'e';
};

// The highest index of the rounding terms: T[0] = 0.5 up to T[20] = 5e-21.
inline constexpr int last_rounding_term = 20;

// T[k]: the double nearest 5 x 10^-(k+1), widened exactly (not the nearest extended value).
Extended rounding_term(int k);

// 10^count (count >= 0) by square and multiply in extended precision.
Extended extended_power_of_ten(int count);

// Splits x into mantissa and exponent. The comparison with zero signals: a NaN traps here.
DecimalForm decompose(Extended x);

// Adds T[index] to the mantissa (unless it is 0 or index is out of 0..20) and brings a
// mantissa of 10 or more back under 10.
void apply_rounding_step(DecimalForm& form, int index);

// The mantissa truncated to an integer, as a character; the mantissa keeps the rest times 10.
// An infinite or NaN mantissa traps here. It works on a mantissa the caller holds, so that
// the digit loop keeps it in a register.
inline char next_digit(Extended& mantissa) {
    return static_cast<char>('0' + unit::digit_step(mantissa));
}

}  // namespace calc
