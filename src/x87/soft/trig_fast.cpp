// fsin and fcos in 128-bit fixed point: t = r (1 + gamma) to 127 bits, then below 1/128 the
// series of sin t / t or 1 - cos t, above it sin and cos of j/64 from the table and the
// series of the rest d = t - j/64, |d| <= 1/128. Errors are counted in units of 2^-128 of
// the fixed-point values, "below" meaning the computed value never exceeds the true one.
#include <bit>

#include "x87/soft/trig_constants.h"
#include "x87/soft/trig_paths.h"

namespace calc::soft {
namespace {

constexpr std::uint64_t factorial(int n) {
    std::uint64_t f = 1;
    for (int i = 2; i <= n; ++i) f *= static_cast<std::uint64_t>(i);
    return f;
}

// 1/n! in units of 2^-128, at most one unit below (exact for n = 2).
constexpr u128 inverse_factorial(int n) {
    return n == 2 ? u128{1} << 127 : ~u128{0} / factorial(n);
}

constexpr u128 c2 = inverse_factorial(2), c3 = inverse_factorial(3), c4 = inverse_factorial(4),
               c5 = inverse_factorial(5), c6 = inverse_factorial(6), c7 = inverse_factorial(7),
               c8 = inverse_factorial(8), c9 = inverse_factorial(9), c10 = inverse_factorial(10),
               c11 = inverse_factorial(11), c12 = inverse_factorial(12);

// floor(a / 2^64) floor(b / 2^64): the product of the high halves alone, below a * b / 2^128
// by less than (a + b) / 2^64 units. For the innermost steps of the series, whose errors
// the steps after them multiply by z^4 or more.
u128 multiply_high_halves(u128 a, u128 b) {
    return high_half(a) * high_half(b);
}

// For z = t^2 <= 2^-14 (a little above is fine): 1 - sin t / t = z/3! - z^2/5! + ... + z^5/11!.
// The terms left out stay below z^6/13! < 2^-116.5 (2^11.5 units); with the coefficients
// and products each at most a unit below, the inner terms shrunk by z, the rest of the error
// is 1.01 units for an exact z, and an error dz of z adds at most dz / 6. (The first
// product, below by at most (2^114 + 2^103) / 2^64 < 2^50.1 units, is multiplied by z^4 <=
// 2^-56: under 0.07 units.)
u128 sine_tail(u128 z) {
    u128 s = c9 - multiply_high_halves(z, c11);
    s = c7 - multiply_high(z, s);
    s = c5 - multiply_high(z, s);
    s = c3 - multiply_high(z, s);
    return multiply_high(z, s);
}

// 1 - cos t = z/2! - z^2/4! + ... - z^6/12!: the terms left out below 2^-134, within 1.1
// units of the true value for an exact z, an error dz adding dz / 2. (The first two
// products, each below by less than (2^114 + 2^107) / 2^64 < 2^50.1 units, are multiplied
// by z^5 and z^4: under 0.08 units.)
u128 cosine_tail(u128 z) {
    u128 s = c10 - multiply_high_halves(z, c12);
    s = c8 - multiply_high_halves(z, s);
    s = c6 - multiply_high(z, s);
    s = c4 - multiply_high(z, s);
    s = c2 - multiply_high(z, s);
    return multiply_high(z, s);
}

// t = r (1 + gamma): m at most 1.2 units of its last bit below t (r exact; gamma's rounding,
// the product of the high halves, below by less than 2^65 units before the shift by 69, and
// the shift's truncation), never above.
Unpacked times_one_plus_gamma(const Unpacked& r) {
    u128 m = r.m + (multiply_high_halves(r.m, trig::gamma_128) >> trig::gamma_shift);
    if (m < r.m) return Unpacked{false, r.e + 1, (m >> 1) | (u128{1} << 127)};
    return Unpacked{false, r.e, m};
}

// The approximation, its error bound in units of its last bit, made inexact: the true
// value is never representable (see extended_sin.cpp), and the sticky bit keeps the
// precision flag when the approximation happens to end in 64 zeros.
bool decide(bool negative, std::int32_t e, u128 m, u128 error, Extended& result) {
    return round_if_decided(negative, e, m | 1, error + 1, result);
}

// t < 2^-7: sin t = t (1 - tail). t is within 1.2 units, z within 1.01 units (truncated
// square and shift), the tail within 2^11.5 + 1.2 units of 2^-128 (relative), the product
// one unit: 2^11.6 units of t's last bit in all, 2^12.6 after the result is normalized by
// at most one place.
bool small_sine(bool negative, const Unpacked& t, Extended& result) {
    int shift = -(2 * t.e + 2);  // t^2 in units of 2^-128 is (m^2 / 2^128) >> shift
    u128 z = shift >= 128 ? 0 : multiply_high(t.m, t.m) >> shift;
    u128 m = t.m - multiply_high(t.m, sine_tail(z));
    Unpacked s = normalized(negative, t.e, m);
    return decide(negative, s.e, s.m, 1 << 13, result);
}

// 2^-33 <= t < 2^-7: cos t = 1 - tail, with tail >= 2^-67 and within 1.1 + 1.01/2 units:
// 1 - tail is 2^128 - tail in units of 2^-128, which keeps bit 127 set.
bool small_cosine(bool negative, const Unpacked& t, Extended& result) {
    int shift = -(2 * t.e + 2);
    u128 z = multiply_high(t.m, t.m) >> shift;
    return decide(negative, -1, 0 - cosine_tail(z), 4, result);
}

// 2^-7 <= t <= pi/4 (1 + gamma), t in units of 2^-128 within 2.2 units below.
// sin(j/64 + d) = s_j - s_j (1 - cos d) + c_j sin d, cos(j/64 + d) = c_j - c_j (1 - cos d)
// - s_j sin d, with s_j, c_j the table's (half a unit each). The error of d moves the
// result by at most 2.2 units; s_j (1 - cos d) is within 0.5 + 1 + 1.61 units, c_j sin d
// within 1 + 1 + 0.01 + |d| 2^11.6 (the sine's tail, |d| <= 2^-7): in all below 32 units
// of 2^-128 (the sine's tail makes most of it: 23 units have been seen). The result
// is at least sin(2^-7 - 2^-127) > 2^-8, so normalizing it shifts by s <= 8; the bound
// taken, 64 x 2^s units of its last bit, leaves a factor of two.
bool table_sine_cosine(const TrigArgument& a, u128 t, Extended& result) {
    std::uint64_t j = static_cast<std::uint64_t>((t + (u128{1} << 121)) >> 122);
    u128 point = u128{j} << 122;
    bool d_negative = t < point;
    u128 d = d_negative ? point - t : t - point;
    u128 z = multiply_high(d, d);
    u128 sine_d = d - multiply_high(d, sine_tail(z));
    u128 one_minus_cosine_d = cosine_tail(z);
    const trig::TablePoint& p = trig::table_points[j - 1];
    u128 value;
    if (!a.cosine) {
        u128 left = p.sine - multiply_high(p.sine, one_minus_cosine_d);
        u128 right = multiply_high(p.cosine, sine_d);
        value = d_negative ? left - right : left + right;
    } else {
        u128 left = p.cosine - multiply_high(p.cosine, one_minus_cosine_d);
        u128 right = multiply_high(p.sine, sine_d);
        value = d_negative ? left + right : left - right;
    }
    int shift = std::countl_zero(static_cast<std::uint64_t>(value >> 64));
    return decide(a.negative, -1 - shift, value << shift, u128{64} << shift, result);
}

}  // namespace

bool trig_fast(const TrigArgument& a, Extended& result) {
    Unpacked t = times_one_plus_gamma(a.r);
    if (t.e <= -8) {
        if (!a.cosine) return small_sine(a.negative, t, result);
        if (t.e >= -33) return small_cosine(a.negative, t, result);
        // t < 2^-33 (within 2^-126 of it): 1 - 2^-67 < cos t < 1, strictly, so the result
        // rounds as any value just below 1 does, inexact: 1, or 1 - 2^-64 toward zero.
        result = round_to_extended(Unpacked{a.negative, -1, ~u128{0}});
        return true;
    }
    // t.e in -7 ... -1: t in units of 2^-128, one more truncation.
    return table_sine_cosine(a, t.m >> (-1 - t.e), result);
}

}  // namespace calc::soft
