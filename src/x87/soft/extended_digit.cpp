// The number writer's digit step: d = trunc(m), then m = (m - d) x 10.
#include <bit>
#include <cstdint>

#include "x87/soft/soft_fast.h"

namespace calc::unit {

std::int32_t digit_step(Extended& m) {
    unsigned field = soft::fast::field(m);
    bool normal = soft::fast::normal(m);
    if (soft::fast::to_nearest()) {
        // A zero: the digit 0, and m - 0 times ten is m again, nothing raised.
        if (soft::fast::zero(m)) return 0;
        if (normal && field < 0x3FFF + 31) {
            // 0 < |m| < 2^31: the integer part is the significand's top e + 1 bits, the
            // fraction its other bits, and m - d is that fraction, exact.
            std::uint64_t fraction = m.significand;
            std::int32_t d = 0;
            if (field >= 0x3FFF) {
                unsigned e = field - 0x3FFF;
                d = static_cast<std::int32_t>(m.significand >> (63 - e));
                fraction = m.significand << (e + 1);
                if ((m.sign_exponent & 0x8000) != 0) d = -d;
                if (fraction == 0) {
                    // m - d is an exact zero, positive under round to nearest.
                    m = Extended{};
                    return d;
                }
            }
            soft::fast::inexact();  // the truncation's
            Extended rest = m;
            if (field >= 0x3FFF) {
                int shift = std::countl_zero(fraction);
                rest = Extended::from_parts(
                    static_cast<std::uint16_t>((m.sign_exponent & 0x8000) | (0x3FFF - 1 - shift)),
                    fraction << shift);
            }
            // A normal value below 1 times ten stays normal, so the short product takes it.
            if (!soft::fast::product(rest, Extended(10.0), m))
                m = soft::multiply(rest, Extended(10.0));
            return d;
        }
    }
    std::int32_t d = soft::truncate_to_int(m);
    m = soft::multiply(soft::subtract(m, Extended(d)), Extended(10.0));
    return d;
}

}  // namespace calc::unit
