// fpatan's error bounds: how far each approximation may lie from the true angle, in units of
// its last bit before it is normalized (the code shifts the bound with it), as the paths
// hand them to the rounding test. Each total bound is the sum of the steps below it; the
// tests measure every one against MPFR as a share of the bound.
// The scripts beside this file prove each bound (*.g by Gappa, series.sollya by Sollya;
// tests/x87/proofs ties every constant here to the figure its script proves).
#pragma once

namespace calc::soft::atan {

// The fast path (128 bits).

// The table step, q >= 2^-6: j = floor(64 q), d = (q - j/64)/(1 + q j/64) in units of 2^-128,
// 0 <= d < 2^-6. q x 2^127 lies within two units below q (the normalized quotient's floor,
// shifted once more), so the numerator within four units of 2^-128, over a denominator of at
// least one; q j/64 within three units of 2^-127 moves d by under 3 x 2^-127 x d < 0.1 units;
// divide_fraction truncates by under one more: 5.1 units, taken as 6.
inline constexpr unsigned table_step_bound = 6;

// arctan d from d: arctan(d)/d by eleven terms of its series in w = d^2 (w at most 1.2 units
// of 2^-128 below d^2, eleven terms leave out under 2^-136; a Horner step adds a unit for its
// coefficient, one for its product and 0.6 for w, and shrinks what came before by w <=
// 2^-12: within 2.6 units of 2^-127), times d (d's 5.1 units of 2^-128 are 2.55 of 2^-127,
// the product's truncation one more, the series' 2.6 shrunk by d < 2^-6): arctan d within 3.6 units
// of 2^-127, taken as 4.
inline constexpr unsigned arctan_d_bound = 4;

// q < 2^-6, the angle arctan q itself: q (arctan q)/q, the product p of q's normalized digits
// (under a unit low) by the series (2.6 units) within 4.1 units of its last bit, taken as 5.
inline constexpr unsigned series_bound = 5;

// The same as a fixed-point angle in units of 2^-126, for the octants and quadrants below:
// p shifted into those units, within 1.04 units, taken as 2.
inline constexpr unsigned series_angle_bound = 2;

// q >= 2^-6, in units of 2^-126: the table's arctan(j/64) (under a unit) plus arctan d
// halved into these units (1.8 units, and a unit for the halving's truncation): 3.8 units,
// taken as 4.
inline constexpr unsigned table_bound = 4;

// A table entry or constant alone (q = 1, the angles of zeros and infinities), in units of
// 2^-126: truncated, under a unit.
inline constexpr unsigned constant_bound = 1;

// Each of pi/2 and pi subtracted from (the octant, then the quadrant) adds its own
// truncation: a unit of 2^-126 each.
inline constexpr unsigned reflection_bound = 1;

// The wide path (256 bits): the same steps, q to 256 bits within a unit.

// q >= 2^-6: d within 5.1 units of 2^-256, taken as 6.
inline constexpr unsigned wide_table_step_bound = 6;
// q < 2^-6: the series of 22 terms within 5.7 units of 2^-255 (a step adds a unit for its
// coefficient, three for its truncated 256-bit product and 1.6 for w's 3.1 units), the
// product p within 9.2 units of its last bit, taken as 10.
inline constexpr unsigned wide_series_bound = 10;
// The same as a fixed-point angle in units of 2^-254: within 1.1 units, taken as 2.
inline constexpr unsigned wide_series_angle_bound = 2;
// q >= 2^-6: arctan d within 5.6 units of 2^-255; with the table's entry (a unit) the angle
// lies within 4.8 units of 2^-254, taken as 5.
inline constexpr unsigned wide_table_bound = 5;

}  // namespace calc::soft::atan
