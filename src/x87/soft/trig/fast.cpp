// fsin and fcos in 128-bit fixed point: below 2^-32 (the sine) or 2^-33 (the cosine) the
// rounding of a value just below t or 1; below 1/128 the series of sin t / t or 1 - cos t;
// above it sin and cos of j/64 from the table and the series of the rest d = t - j/64,
// |d| <= 1/128. t is exact throughout. Errors are counted in units of 2^-128 of the
// fixed-point values, "below" meaning the computed value never exceeds the true one.
#include <bit>

#include "x87/soft/trig/bounds.h"
#include "x87/soft/trig/paths.h"
#include "x87/soft/trig/tables.h"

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

// For z = t^2 <= 2^-14: 1 - sin t / t = z/3! - z^2/5! + ... + z^5/11!. The terms left out
// come to less than z^6/13! <= 2^-116.54 (2^11.46 units), and make the tail too large;
// with the coefficients and products each at most a unit below, the inner terms shrunk by
// z, the rest of the error is 1.01 units for an exact z, and an error dz of z adds at most
// dz / 6. (The first product, below by at most (2^114 + 2^103) / 2^64 < 2^50.1 units, is
// multiplied by z^4 <= 2^-56: under 0.07 units.)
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

// 2^-32 <= t < 2^-7 (t.e in -32 ... -8): sin t = t (1 - tail), within small_sine_bound
// units of its last bit (trig/bounds.h).
Approximation small_sine(bool negative, const Unpacked& t) {
    int shift = -(2 * t.e + 2);  // t^2 in units of 2^-128 is (m^2 / 2^128) >> shift
    u128 z = multiply_high(t.m, t.m) >> shift;
    u128 m = t.m - multiply_high(t.m, sine_tail(z));
    Unpacked s = normalized(negative, t.e, m);
    return Approximation{negative, s.e, s.m, trig::small_sine_bound};
}

// 2^-33 <= t < 2^-7: cos t = 1 - tail, with tail >= 2^-67: 1 - tail is 2^128 - tail in
// units of 2^-128, which keeps bit 127 set.
Approximation small_cosine(bool negative, const Unpacked& t) {
    int shift = -(2 * t.e + 2);
    u128 z = multiply_high(t.m, t.m) >> shift;
    return Approximation{negative, -1, 0 - cosine_tail(z), trig::small_cosine_bound};
}

// 2^-7 <= t <= p/4, t exact in units of 2^-128 (t.m has at most 66 significant bits and is
// shifted by at most 6 places): the sine and cosine of j/64 from the table, and the series
// of d = t - j/64, |d| <= 2^-7, exact. The value is at least sin(2^-7) > 2^-8, so
// normalizing it shifts it, and table_bound with it, by at most 7 places.
Approximation table_sine_cosine(const TrigArgument& a, u128 t) {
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
    return Approximation{a.negative, -1 - shift, value << shift, u128{trig::table_bound} << shift};
}

// Below 2^-32, sin t = t - t^3/6 + ... lies below t by less than t^2/6 < 2^-66.5 of t; t,
// of at most 66 significant bits, is at least 2^-66 of itself above the next boundary of
// the 64-bit grid (a representable value or a midpoint) below it, 2^-65 when t is a power
// of two. So sin t lies strictly between that boundary and t, and rounds, flags and
// tininess alike, as t less one unit of 2^-128 relative does. Below 2^-33, cos t lies in
// (1 - 2^-67, 1), above the midpoint 1 - 2^-65: it rounds as any value just below 1, to 1
// or to 1 - 2^-64 toward zero. (Neither is ever t or 1 itself: see entry.cpp.)
[[gnu::always_inline]] inline bool tiny_result(const TrigArgument& a, Extended& result) {
    const Unpacked& t = a.r;
    if (a.cosine) {
        if (t.e >= -33) return false;
        result = round_to_extended(Unpacked{a.negative, -1, ~u128{0}});
        return true;
    }
    if (t.e >= -32) return false;
    Unpacked below = t.m == u128{1} << 127 ? Unpacked{a.negative, t.e - 1, ~u128{0}}
                                           : Unpacked{a.negative, t.e, t.m - 1};
    result = round_to_extended(below);
    return true;
}

[[gnu::always_inline]] inline Approximation approximation(const TrigArgument& a) {
    const Unpacked& t = a.r;
    if (t.e <= -8) return a.cosine ? small_cosine(a.negative, t) : small_sine(a.negative, t);
    // t.e in -7 ... -1: t in units of 2^-128.
    return table_sine_cosine(a, t.m >> (-1 - t.e));
}

}  // namespace

bool trig_tiny(const TrigArgument& a, Extended& result) {
    return tiny_result(a, result);
}

Approximation trig_fast_approximation(const TrigArgument& a) {
    return approximation(a);
}

// The approximations made inexact: the true value is never representable, and the sticky
// bit keeps the precision flag when an approximation happens to end in zeros; it moves the
// value by less than one unit, which a unit more of error takes in. (The fast path is
// inlined here: a call and a returned structure each would cost it its speed.)
Decided trig_settled(const TrigArgument& a, bool skip_fast) {
    Extended result;
    if (tiny_result(a, result)) return {result, Path::tiny};
    return fast_then_wide(
        [&] {
            Approximation f = approximation(a);
            return Approximation{f.negative, f.e, f.m | 1, f.error + 1};
        },
        [&] {
            WideApproximation w = trig_wide_approximation(a);
            return WideApproximation{w.negative, w.e, U256{w.m.high, w.m.low | 1}, w.error + 1};
        },
        skip_fast);
}

}  // namespace calc::soft
