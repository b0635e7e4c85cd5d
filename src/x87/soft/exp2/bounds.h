// f2xm1's error bounds: how far each approximation may lie from the true 2^x - 1, in units of
// its last bit before it is normalized (the code shifts the bound with it), as the paths
// hand them to the rounding test. Each total bound is the sum of the steps below it; the
// tests measure every one against MPFR as a share of the bound.
// The scripts beside this file prove each bound (*.g by Gappa, series.sollya by Sollya;
// tests/x87/proofs ties every constant here to the figure its script proves).
#pragma once

namespace calc::soft::exp2 {

// The fast path (128 bits), |x| < 2^-7: 2^x - 1 = t (e^t - 1)/t with t = x ln 2.

// (e^t - 1)/t for |t| <= 0.00542 from t at most a unit below |t| x 2^128, in units of 2^-127:
// thirteen terms leave out under 2^-134; each Horner step adds at most a unit for its
// coefficient, one for its truncated product and one for t's error, and shrinks what came
// before by |t|: within 3.1 units, taken as 4.
inline constexpr unsigned series_bound = 4;

// The product r of tf = floor(m ln 2) (two units below m ln 2, tf >= 2^126.4) by the series:
// 1.01 + 0.694 x 3.1 + 1 < 4.2 units of r's last bit, taken as 5.
inline constexpr unsigned small_bound = 5;

// The fast path, 2^-7 <= |x| < 1: x = k/64 + r, 2^x - 1 = (2^(k/64) - 1) + 2^(k/64) (2^r - 1).

// k = round(64 x): |r| <= 1/128, that is |r| x 2^124 <= 2^117 (x exact in units of 2^-124:
// its lowest bit is 2^-70 or above). The series above needs |r| ln 2 <= 0.00542.
inline constexpr unsigned __int128 k_rounding_bound = static_cast<unsigned __int128>(1) << 117;

// 2^r - 1 = t (e^t - 1)/t for t = |r| ln 2 (within a unit of 2^-128), in units of 2^-127:
// the series' 3.1 units shrunk by t < 2^-7.5, t's unit and the product's truncation:
// within 1.54 units, taken as 2.
inline constexpr unsigned table_series_bound = 2;

// v in units of 2^-126: the table's power (under a unit) and its product by 2^r - 1 (the
// series' 1.54 units of 2^-127 times a power below 2, a unit for the truncation: 2.55
// units): 3.55 units, taken as 4.
inline constexpr unsigned table_bound = 4;

// The wide path (256 bits), every |x| < 1: t = x ln 2 (tf within four units of
// |x| ln 2 x 2^(255 - e)), the series of fifty-four terms (a step adds at most a unit for its
// coefficient, three for the truncated product, 3.7 for t's error, and shrinks what came
// before by |t| < 0.694: within 25 units), their product r within 2.9 + 0.694 x 25 + 3 < 24
// units of its last bit, taken as 32.
inline constexpr unsigned wide_bound = 32;

}  // namespace calc::soft::exp2
