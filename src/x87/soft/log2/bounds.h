// The logarithm's error bounds (fyl2x, fyl2xp1): how far each approximation of y log2 X may
// lie from the true value, in units of its last bit before it is normalized (the code
// doubles a bound with each place it shifts), as the paths hand them to the rounding test.
// Each total bound is the sum of the steps below it; the tests measure every one against
// MPFR as a share of the bound.
// The scripts beside this file prove each bound (*.g by Gappa, series.sollya by Sollya;
// tests/x87/proofs ties every constant here to the figure its script proves).
#pragma once

namespace calc::soft::log2 {

// The argument near one: X = 1 + r, |r| <= 2^-8, r exact. Elsewhere, X = 2^k M with M c_j
// = 1 + r, |r| < 2^-8.9.

// The fast path (128 bits).

// Q(r) = log2(1 + r)/r, in units of 2^-127, by Horner's rule: the terms from the fifth on
// weigh under u^5 <= 2^-40 and are summed in 64 bits, each step's entry, product and u
// truncated, under 3 units of 2^-63 in all, so under 3 x 2^64 x 2^-40 = 2^25.6 units of Q.
// The first five in 128 bits: each step's entry and product truncated (under a unit each),
// u truncated (under 4 units of 2^-128, moving a step by under 3), the error so far shrunk
// by u < 2^-8. The series left out, under u^12 x 1.46, is below 2^31.6 units for
// |r| <= 2^-8: Q within 2^32 units.
inline constexpr unsigned __int128 series_bound = static_cast<unsigned __int128>(1) << 32;

// The same for |r| < 2^-8.9 (the reduced argument): the series left out is under 2^20.8
// units, Q within 2^22.
inline constexpr unsigned __int128 reduced_series_bound = static_cast<unsigned __int128>(1) << 22;

// Near one, log2 X = r Q(r): r's 64 bits times Q, truncated: within Q's bound and a unit.
inline constexpr unsigned __int128 near_one_bound = series_bound + 1;

// Elsewhere, log2 X = k + log2(1/c_j) + r Q(r) in units of 2^-108: |r| Q(r) within 3 (u's
// error) + 2^-8.9 x 2^22 (Q's) + 1 units of 2^-127, and each of the three terms truncated
// to units of 2^-108: the sum within 3 units.
inline constexpr unsigned reduced_bound = 3;

// The product by y (64 bits times log2 X's 128, truncated): a unit more.
inline constexpr unsigned product_bound = 1;

// The wide path (256 bits).

// Q(r) in units of 2^-255, 29 terms: each step's entry rounded (half a unit), its product
// truncated (3 units), u's error (under 4 units of 2^-256) moving it by under 3, the error so
// far shrunk by 2^-8. The series left out is under u^29 x 1.46: 2^23.6 units for
// |r| <= 2^-8. So Q lies within 2^24 units.
inline constexpr unsigned __int128 wide_series_bound = static_cast<unsigned __int128>(1) << 24;

// The same for |r| < 2^-8.9: the series left out under a unit, Q within 8 units.
inline constexpr unsigned wide_reduced_series_bound = 8;

// Near one: r times Q in 256 bits, truncated: Q's bound and three units.
inline constexpr unsigned __int128 wide_near_one_bound = wide_series_bound + 3;

// Elsewhere: |r| Q(r) within 3 + 3 + 2^-8.9 x 8 units of 2^-255, and the sum of the three
// terms, each truncated to units of 2^-236: within 3 units.
inline constexpr unsigned wide_reduced_bound = 3;

// The product by y in 256 bits, truncated: three units more.
inline constexpr unsigned wide_product_bound = 3;

}  // namespace calc::soft::log2
