// The number writer's digit step: d = trunc(m), then m = (m - d) x 10.
#include <bit>
#include <cstdint>

#include "x87/soft/basic/short_paths.h"

namespace calc::soft {
namespace {

// The three operations one after the other: every operand, rounding and trap mask.
[[gnu::noinline]] std::int32_t composed(Extended& m) {
    std::int32_t d = truncate_to_int(m);
    m = multiply(subtract(m, Extended(d)), Extended(10.0));
    return d;
}

// m = r x 10 for a normal r below 1 (significand `rest`, exponent field `biased`), rounded
// to nearest-even; the precision flag is already set.
void times_ten(std::uint16_t sign, int biased, std::uint64_t rest, Extended& m) {
    fast::TimesTen t = fast::times_ten(rest);
    auto field = static_cast<std::uint16_t>(biased + static_cast<int>(t.places));
    m = Extended::from_parts(static_cast<std::uint16_t>(sign | field), t.kept);
}

// The digit step's other cases: zeros and negative values below 1 here, the rest composed.
[[gnu::noinline]] std::int32_t other_step(Extended& m) {
    if (!fast::to_nearest()) return composed(m);
    // A zero: the digit 0, and (m - 0) x 10 is m again, nothing raised.
    if (is_zero(m)) return 0;
    if (!is_normal(m) || field_of(m) >= 0x3FFF) return composed(m);
    // Below 1: the digit 0 (inexact), and m - 0 is m.
    fast::inexact();
    times_ten(static_cast<std::uint16_t>(m.sign_exponent & 0x8000),
              static_cast<int>(field_of(m)), m.significand, m);
    return 0;
}

}  // namespace

// Under round to nearest with the precision exception masked, nothing the three operations
// raise for 0 <= |m| < 2^31 can trap, so they are done at once: the truncation is exact
// only where m - d is zero, and otherwise already sets the precision flag, the only flag
// the subtraction (exact) and the product (of a normal value below 1) could add.
std::int32_t digit_step(Extended& m) {
    // The writer's cases first: m positive and normal, below 1 (every digit after a
    // number's first), then from 1 to 2^31.
    std::uint64_t significand = m.significand;
    unsigned sign_exponent = m.sign_exponent;
    if ((significand >> 63) != 0 && fast::to_nearest()) {
        if (sign_exponent - 1u < 0x3FFEu) {
            // Below 1: the digit 0 (inexact), and m - 0 is m.
            fast::inexact();
            times_ten(0, static_cast<int>(sign_exponent), significand, m);
            return 0;
        }
        unsigned e = sign_exponent - 0x3FFFu;
        if (e < 31) {
            // From 1 up: the integer part is the significand's top e + 1 bits, the fraction
            // the bits below them; m - d is that fraction.
            auto d = static_cast<std::int32_t>(significand >> (63 - e));
            std::uint64_t fraction = significand << (e + 1);
            if (fraction == 0) {
                m = Extended{};  // an exact zero, positive under round to nearest
                return d;
            }
            fast::inexact();  // the truncation's
            int shift = std::countl_zero(fraction);
            times_ten(0, 0x3FFF - 1 - shift, fraction << shift, m);
            return d;
        }
    }
    return other_step(m);
}

}  // namespace calc::soft
