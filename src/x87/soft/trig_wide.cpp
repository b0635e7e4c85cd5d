// fsin and fcos in 256-bit fixed point, for the few operands whose 128-bit approximation
// lies too close to a rounding boundary: t = r (1 + gamma) to 255 bits and the Taylor
// series of sin t / t or cos t, 28 terms, evaluated from the innermost. Errors in units of
// 2^-256 (z) or 2^-255 (the series), "below" meaning never above the true value.
#include <bit>

#include "x87/soft/trig_constants.h"
#include "x87/soft/trig_paths.h"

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

// For z = t^2 in units of 2^-256 (t <= pi/4 (1 + gamma), so z < 0.62), with first = 2 for
// sin t / t = 1 - z/(2*3) (1 - z/(4*5) (1 - ...)) and first = 1 for
// cos t = 1 - z/(1*2) (1 - z/(3*4) (1 - ...)). The terms left out are below 2^-268. Each
// step truncates by at most 3 + 1 units and shrinks the error before it by z/2 at most:
// the value lies within 8 units of the true one for an exact z, and z's own error (5 units
// of 2^-256) adds at most 3 more.
U256 series(const U256& z, int first) {
    U256 h = one;
    for (int n = terms; n >= 1; --n) {
        auto a = static_cast<std::uint64_t>(2 * n + first - 2);
        h = one - divide_small(multiply_high(z, h), a * (a + 1));
    }
    return h;
}

}  // namespace

Extended trig_wide(const TrigArgument& a) {
    // t = r (1 + gamma), within 1.01 units of its last bit below.
    const U256 r{a.r.m, 0};
    U256 m = r + shift_right(multiply_high(r, trig::gamma_256), trig::gamma_shift);
    std::int32_t e = a.r.e;
    if (m < r) {
        m = shift_right(m, 1) + one;
        ++e;
    }
    // z = t^2 in units of 2^-256 (e <= -1), within 5 units below.
    int shift = -(2 * e + 2);
    U256 z = shift >= 256 ? U256{0, 0} : shift_right(multiply_high(m, m), shift);
    U256 h = series(z, a.cosine ? 1 : 2);
    U256 value;
    std::int32_t value_e;
    if (a.cosine) {
        // cos t in units of 2^-255, at least cos(pi/4 (1 + gamma)) > 2^-1 and below 1 since
        // t >= 2^-33: one place to normalize.
        value = shift_left(h, 1);
        value_e = -1;
    } else {
        // t sin t / t: m h / 2^256 x 2^(e - 254), with h >= sin(0.79) / 0.79 > 0.89 and
        // m >= 2^255, so one or two places to normalize.
        U256 product = multiply_high(m, h);
        int places = product.high >> 127 != 0 ? 0 : (product.high >> 126 != 0 ? 1 : 2);
        value = shift_left(product, places);
        value_e = e + 1 - places;
    }
    // Relative errors of t (2^-255), h (11 units of 2^-255 over h > 0.89) and the product
    // (3 units) stay below 2^-250.5: under 32 units of the normalized value's last bit.
    // The sticky bit keeps the precision flag: the true value is never representable.
    value.low |= 1;
    Extended result;
    if (round_if_decided(a.negative, value_e, value, 33, result)) return result;
    // Undecided even here only within 2^-250 (relative) of a boundary of the 64-bit grid,
    // which for a value behaving as random has the chance 2^-185: over all 2^81 operands of
    // both operations about 2^-104 such cases are expected, and none is known (the hardest
    // found lie 2^-135 off). Should one exist, its result is the rounding of this value.
    return round_to_extended(Unpacked{a.negative, value_e, value.high | 1});
}

}  // namespace calc::soft
