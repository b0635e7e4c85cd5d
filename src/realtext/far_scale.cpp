// The scales that the power of ten of the scan does not evaluate: there 10^|S| would
// leave the range of a double, and for S far below it the range of extended precision.
#include "realtext/far_scale.h"

#include <cstdint>

#include "x87/extended.h"

namespace calc {
namespace {

// Beyond this even the largest extended digit value (below 1.19e4932) times 10^S is less
// than half the smallest subnormal double, so the value rounds to zero.
constexpr std::int32_t zero_scale = -5300;

// A positive value as a mantissa in [1, 2) and a separate binary exponent, so that a
// power of ten far beyond the extended range can still be formed.
struct Scaled {
    Extended mantissa;
    std::int32_t exponent;
};

// The product of two scaled values; the mantissa product lies in [1, 4) and halving it is
// exact.
Scaled times(Scaled a, Scaled b) {
    Scaled r{a.mantissa * b.mantissa, a.exponent + b.exponent};
    if (r.mantissa >= 2.0) {
        r.mantissa *= 0.5;
        ++r.exponent;
    }
    return r;
}

// 10^n by squaring in extended precision. Up to 10^27 every step is exact, and the
// rounding errors of the 13 squarings at most that zero_scale needs stay far below the
// precision of a double.
Scaled scaled_power_of_ten(std::int32_t n) {
    Scaled p{1.0, 0};
    Scaled q{1.25, 3};
    while (n > 0) {
        if ((n & 1) != 0) p = times(p, q);
        n /= 2;
        if (n > 0) q = times(q, q);
    }
    return p;
}

}  // namespace

Extended far_scale_value(Extended digit_value, std::int32_t decimal_scale) {
    if (digit_value == 0.0 || decimal_scale > 0 || decimal_scale < zero_scale) return 0.0;
    Scaled p = scaled_power_of_ten(-decimal_scale);
    // The quotient stays within the extended range; the scaling is exact while it is
    // normal in extended and can only underflow (masked) below that. A value below the
    // range of a double becomes a subnormal or a zero in the final rounding to double.
    Extended quotient = digit_value / p.mantissa;
    return unit::scale(quotient, static_cast<Extended>(-p.exponent));
}

}  // namespace calc
