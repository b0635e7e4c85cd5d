#include "realtext/decimal_form.h"

#include "x87/extended.h"
#include "x87/float_bits.h"

namespace calc {
namespace {

// Stored as doubles on purpose: the rounding adds these exact values, whose small distance
// from the decimal they stand for decides the halfway cases.
constexpr double rounding_terms[last_rounding_term + 1] = {
    5e-1,  5e-2,  5e-3,  5e-4,  5e-5,  5e-6,  5e-7,  5e-8,  5e-9,  5e-10, 5e-11,
    5e-12, 5e-13, 5e-14, 5e-15, 5e-16, 5e-17, 5e-18, 5e-19, 5e-20, 5e-21,
};

// The exponent of two of x (x > 0, normal): its biased extended exponent field minus the bias.
int binary_exponent(Extended x) {
    int field = bits::extended_of(x).sign_exponent & 0x7FFF;
    return field - 16383;
}

// The decimal exponent estimated from the binary one; 2466/8192 lies just below log10(2).
int estimated_exponent(int k) {
    std::int32_t product = static_cast<std::int32_t>(k) * 2466;
    return product / 8192;
}

}  // namespace

Extended rounding_term(int k) {
    return (Extended)rounding_terms[k];
}

Extended extended_power_of_ten(int count) {
    Extended result = 1.0;
    Extended base = 10.0;
    while (count != 0) {
        if (count % 2 != 0) {
            result = base * result;
            --count;
        } else {
            base = base * base;
            count /= 2;
        }
    }
    return result;
}

DecimalForm decompose(Extended x) {
    DecimalForm form;
    unit::Order order = unit::compare_signalling(x, 0.0);
    if (order == unit::Order::less) {
        form.negative = true;
        x = -x;
    } else if (order == unit::Order::equal) {
        form.zero = true;
        form.mantissa = x;
        return form;
    }
    int c = estimated_exponent(binary_exponent(x));
    if (c > 0) x = x / extended_power_of_ten(c);
    if (c < 0) x = extended_power_of_ten(-c) * x;
    // Corrected once only: in two narrow ranges below 10^-204 the estimate is two too high
    // and the mantissa stays below 1.
    if (x < 1.0) {
        x = x * 10.0;
        --c;
    }
    form.mantissa = x;
    form.exponent = static_cast<std::int16_t>(c);
    return form;
}

void apply_rounding_step(DecimalForm& form, int index) {
    if (form.mantissa == 0.0 || index < 0 || index > last_rounding_term) return;
    form.mantissa = rounding_term(index) + form.mantissa;
    if (form.mantissa >= 10.0) {
        form.mantissa = form.mantissa / 10.0;
        ++form.exponent;
    }
}

}  // namespace calc
