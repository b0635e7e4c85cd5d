// The logarithm's fast path: 128-bit fixed point, an error bound, the rounding test.
//
// X near one: log2(1 + r) = r Q(r), Q(r) = sum of (-r)^n log2(e)/(n + 1), twelve terms.
// Elsewhere: X = 2^k M, M in [1, 2); c_j (16 bits) brings M near one, r = M c_j - 1 with
// |r| < 2^-8.9, and log2 X = k + log2(1/c_j) + r Q(r).
#include <bit>

#include "x87/soft/log2/bounds.h"
#include "x87/soft/log2/paths.h"
#include "x87/soft/log2/tables.h"

namespace calc::soft::logarithm {
namespace {

constexpr int fast_terms = 12;

// floor(a 2^64 b / 2^128) for the 64 significant bits of a: exact.
u128 multiply_high_64(std::uint64_t a, u128 b) {
    return a * high_half(b) + ((a * low_half(b)) >> 64);
}

// Q(r) for r = +-u x 2^-128 (u <= 2^120: |r| <= 2^-8), in units of 2^-127, by Horner's
// rule. The terms from the fifth on weigh under u^5 <= 2^-40 and are summed in 64 bits:
// each step's entry, product and u truncated, under 3 units of 2^-63 in all, so under
// 3 x 2^64 x 2^-40 = 2^25.6 units of Q. The first five in 128 bits: each step's entry and
// product truncated (under 1 unit each), u truncated (under 4 units of 2^-128, moving a
// step by under 3), the error so far shrunk by u < 2^-8. The series left out, under
// u^12 x 1.46, is below 2^31.6 units for |r| <= 2^-8 and 2^20.8 for |r| < 2^-8.9. So Q
// lies within 2^32 units of the true value (2^22 for |r| < 2^-8.9). Q is in
// (1.43, 1.45) x 2^127: bit 127 set.
u128 series_of(u128 u, bool r_negative) {
    constexpr int split = 5;
    auto u64 = static_cast<std::uint64_t>(u >> 64);
    std::uint64_t q64 = series[fast_terms - 1][0];
    for (int n = fast_terms - 2; n >= split; --n) {
        auto t = static_cast<std::uint64_t>((u128{u64} * q64) >> 64);
        q64 = r_negative ? series[n][0] + t : series[n][0] - t;
    }
    u128 q = u128{q64} << 64;
    for (int n = split - 1; n >= 0; --n) {
        u128 t = multiply_high(u, q);
        u128 b = high_words(series[n]);
        q = r_negative ? b + t : b - t;
    }
    return q;
}

// The product by y of log2 X = (-1)^negative m 2^(e - 127) (bit 127 of m set, within
// `error` units of m's last bit).
Approximation times_y(const Unpacked& y, bool negative, std::int32_t e, u128 m, u128 error) {
    // Within error + 1 units, at least 2^126 (y has 64 significant bits).
    u128 p = multiply_high_64(static_cast<std::uint64_t>(high_half(y.m)), m);
    std::int32_t pe = y.e + e + 1;
    u128 p_error = error + log2::product_bound;
    if ((p >> 127) == 0) {
        p <<= 1;
        --pe;
        p_error *= 2;
    }
    return Approximation{y.negative != negative, pe, p, p_error};
}

// X = 1 + r: log2 X = r Q(r), as m 2^(e - 127).
Approximation near_one(const Unpacked& y, const Argument& x) {
    std::int32_t shift = -(x.r_e + 1);  // at least 7: |r| <= 2^-8
    u128 u = shift >= 128 ? 0 : x.r_m >> shift;
    u128 q = series_of(u, x.r_negative);
    // r_m Q / 2^128: within 2^32 + 1 units, at least 2^126 (r has 64 significant bits).
    u128 m = multiply_high_64(static_cast<std::uint64_t>(high_half(x.r_m)), q);
    std::int32_t e = x.r_e + 1;
    u128 error = log2::near_one_bound;
    if ((m >> 127) == 0) {
        m <<= 1;
        --e;
        error *= 2;
    }
    return times_y(y, x.r_negative, e, m, error);
}

// X = 2^k M: log2 X = k + log2(1/c_j) + r Q(r) summed in units of 2^-108 (|k| < 2^15).
Approximation reduced(const Unpacked& y, const Argument& x) {
    u128 m = x.M.high;  // below M by under one unit of 2^-127
    unsigned j = static_cast<unsigned>(m >> 119) & 0xFF;
    // M c_j in units of 2^-127, under 2 units below the exact product.
    u128 z = shift_right(multiply_full(m, reciprocal[j]), 16).low;
    constexpr u128 one = u128{1} << 127;
    bool r_negative = z < one;
    u128 u = (r_negative ? one - z : z - one) << 1;  // |r| x 2^128 < 2^119.2, within 4 units
    // |r| Q(r) in units of 2^-127: under 3 (u's error) + 2^-8.9 x 2^22 (Q's) + 1 units off.
    u128 rq = multiply_high(u, series_of(u, r_negative));
    // Each of the three terms truncated to units of 2^-108: the sum lies within 3 units.
    auto k = static_cast<__int128>(x.k) * (__int128{1} << 108);
    auto t = static_cast<__int128>(high_words(log2_of_inverse[j]) >> 20);
    auto s = static_cast<__int128>(rq >> 19);
    __int128 sum = k + t + (r_negative ? -s : s);
    bool negative = sum < 0;
    u128 magnitude = negative ? -static_cast<u128>(sum) : static_cast<u128>(sum);
    // |log2 X| > 2^-8.5, so the magnitude has bit 99 set and at most 28 leading zeros.
    int zeros = std::countl_zero(static_cast<std::uint64_t>(magnitude >> 64));
    return times_y(y, negative, 19 - zeros, magnitude << zeros, u128{log2::reduced_bound} << zeros);
}

}  // namespace

Approximation fast_approximation(const Unpacked& y, const Argument& x) {
    return x.near_one ? near_one(y, x) : reduced(y, x);
}

}  // namespace calc::soft::logarithm
