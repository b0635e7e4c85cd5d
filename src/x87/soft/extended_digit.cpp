// The number writer's digit step: d = trunc(m), then m = (m - d) x 10.
#include <bit>
#include <cstdint>

#include "x87/soft/soft_fast.h"

namespace calc::unit {
namespace {

// The three operations one after the other: every operand, rounding and trap mask.
[[gnu::noinline]] std::int32_t composed(Extended& m) {
    std::int32_t d = soft::truncate_to_int(m);
    m = soft::multiply(soft::subtract(m, Extended(d)), Extended(10.0));
    return d;
}

}  // namespace

// Under round to nearest with the precision exception masked, nothing the three operations
// raise for 0 <= |m| < 2^31 can trap, so they are done at once: the truncation is exact
// only where m - d is zero, and otherwise already sets the precision flag, the only flag
// the subtraction (exact) and the product (of a normal value below 1) could add.
std::int32_t digit_step(Extended& m) {
    if (!soft::fast::to_nearest()) return composed(m);
    // A zero: the digit 0, and (m - 0) x 10 is m again, nothing raised.
    if (soft::fast::zero(m)) return 0;
    unsigned field = soft::fast::field(m);
    if (!soft::fast::normal(m) || field >= 0x3FFF + 31) return composed(m);
    // The integer part is the significand's top e + 1 bits (none below 1), the fraction
    // the bits below them; m - d is that fraction, with m's sign.
    std::int32_t d = 0;
    std::uint64_t rest = m.significand;
    int biased = static_cast<int>(field);
    if (field >= 0x3FFF) {
        unsigned e = field - 0x3FFF;
        d = static_cast<std::int32_t>(m.significand >> (63 - e));
        if ((m.sign_exponent & 0x8000) != 0) d = -d;
        std::uint64_t fraction = m.significand << (e + 1);
        if (fraction == 0) {
            m = Extended{};  // an exact zero, positive under round to nearest
            return d;
        }
        int shift = std::countl_zero(fraction);
        rest = fraction << shift;
        biased = 0x3FFF - 1 - shift;
    }
    soft::fast::inexact();
    // rest x 10 lies in [5, 10) x 2^64: its top 64 bits kept, the 3 or 4 below them
    // rounded to nearest-even (up where they and the kept bit's parity pass the half).
    unsigned __int128 p = static_cast<unsigned __int128>(rest) * 10;
    auto high = static_cast<std::uint64_t>(p >> 64);
    auto low = static_cast<std::uint64_t>(p);
    std::uint64_t kept;
    int drop;
    if (high >= 8) {
        kept = high << 60 | low >> 4;
        kept += ((low & 15) + (kept & 1) + 7) >> 4;  // at most 10 x 2^60: no carry out
        drop = 4;
    } else {
        kept = high << 61 | low >> 3;
        std::uint64_t up = ((low & 7) + (kept & 1) + 3) >> 3;
        if (kept + up == 0) {  // all ones rounded up: 2^64
            kept = std::uint64_t{1} << 63;
            drop = 4;
        } else {
            kept += up;
            drop = 3;
        }
    }
    m = Extended::from_parts(
        static_cast<std::uint16_t>((m.sign_exponent & 0x8000) | (biased + drop)), kept);
    return d;
}

}  // namespace calc::unit
