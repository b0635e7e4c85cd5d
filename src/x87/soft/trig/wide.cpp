// fsin and fcos in 256-bit fixed point, for the few operands whose 128-bit approximation
// lies too close to a rounding boundary: t exact, and the Taylor series of sin t / t or
// cos t, 28 terms, evaluated from the innermost. Errors in units of 2^-256 (z) or 2^-255
// (the series), "below" meaning never above the true value.
#include <bit>

#include "x87/soft/trig/bounds.h"
#include "x87/soft/trig/paths.h"

namespace calc::soft {
namespace {

constexpr int terms = 28;
const U256 one{u128{1} << 127, 0};  // 1 in units of 2^-255

// a / d, truncated, for d < 2^64.
U256 divide_small(const U256& a, std::uint64_t d) {
    const std::uint64_t limbs[4] = {
        static_cast<std::uint64_t>(a.high >> 64), static_cast<std::uint64_t>(a.high),
        static_cast<std::uint64_t>(a.low >> 64), static_cast<std::uint64_t>(a.low)};
    std::uint64_t q[4];
    u128 rest = 0;
    for (int i = 0; i < 4; ++i) {
        u128 current = (rest << 64) | limbs[i];
        q[i] = static_cast<std::uint64_t>(current / d);
        rest = current % d;
    }
    return U256{u128{q[0]} << 64 | q[1], u128{q[2]} << 64 | q[3]};
}

// For z = t^2 in units of 2^-256 (t <= p/4, so z < 0.62), with first = 2 for
// sin t / t = 1 - z/(2*3) (1 - z/(4*5) (1 - ...)) and first = 1 for
// cos t = 1 - z/(1*2) (1 - z/(3*4) (1 - ...)), within wide_series_bound (trig/bounds.h).
U256 series(const U256& z, int first) {
    U256 h = one;
    for (int n = terms; n >= 1; --n) {
        auto a = static_cast<std::uint64_t>(2 * n + first - 2);
        h = one - divide_small(multiply_high(z, h), a * (a + 1));
    }
    return h;
}

}  // namespace

// The rounding test leaves this approximation undecided only within 2^-250 (relative) of a
// boundary of the 64-bit grid, which for a value behaving as random has the chance 2^-185:
// over all 2^81 operands of both operations about 2^-104 such cases are expected, and none
// is known (the hardest found lie 2^-135 off).
//
// The cosine: h in units of 2^-255 lies in (2^-1, 1), cos(p/4) > 2^-1 and t >= 2^-33 (for
// a smaller t, h would come to 1 and leave the format): shifted one place, bit 255 set.
// The sine: t h in units of 2^-256, one or two places from normalized.
WideApproximation trig_wide_approximation(const TrigArgument& a) {
    const U256 m{a.r.m, 0};
    std::int32_t e = a.r.e;
    int shift = -(2 * e + 2);  // t^2 in units of 2^-256 is (m^2 / 2^256) >> shift
    U256 z = shift >= 256 ? U256{0, 0} : shift_right(multiply_high(m, m), shift);
    U256 h = series(z, a.cosine ? 1 : 2);
    if (a.cosine) return WideApproximation{a.negative, -1, shift_left(h, 1), trig::wide_bound};
    U256 product = multiply_high(m, h);
    int places = product.high >> 126 != 0 ? 1 : 2;
    return WideApproximation{a.negative, e + 1 - places, shift_left(product, places),
                             trig::wide_bound};
}

}  // namespace calc::soft
