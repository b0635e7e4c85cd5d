// fsin's and fcos's error bounds: how far each approximation may lie from the true sine or
// cosine of the reduced argument t, in units of its last bit before it is normalized (the
// code shifts the bound with it where normalizing moves that bit), as the paths hand them
// to the rounding test. Each total bound is the sum of the steps below it; the tests
// measure every one against MPFR as a share of the bound. t itself is exact: it has at most
// 66 significant bits, and every path holds it without rounding.
// The scripts beside this file prove each bound (*.g by Gappa, series.sollya by Sollya;
// tests/x87/proofs ties every constant here to the figure its script proves).
#pragma once

namespace calc::soft::trig {

// The fast path (128 bits), 2^-32 <= t < 2^-7 for the sine, 2^-33 <= t for the cosine.

// z = t^2 in units of 2^-128: the truncated square (under a unit) shifted right by 14 places
// or more (its truncation under one more unit, the square's shrunk to 2^-14): under 1.0001
// units below t^2.

// 1 - sin t / t by the series z/3! - z^2/5! + ... + z^5/11! for z <= 2^-14, in units of
// 2^-128: the terms left out come to less than z^6/13! <= 2^-116.536 (2^44/13! = 2825.2
// units; they make the tail too large); the coefficients and Horner products, each at most
// a unit below, the inner terms shrunk by z, add 1.01 units, and z's 1.0001 units add a
// sixth of themselves: under 2825.2 + 1.01 + 0.17 units, taken as 2827 (tails.g and
// series.sollya beside this file prove it, and every bound here).
inline constexpr unsigned sine_tail_bound = 2827;

// 1 - cos t by the series z/2! - z^2/4! + ... - z^6/12!, in units of 2^-128: the terms left
// out below 2^-134, the Horner steps 1.1 units (the two innermost products, of high halves
// only, included), and z's error half of its 1.0001 units: 1.6 units, taken as 2.
inline constexpr unsigned cosine_tail_bound = 2;

// sin t = t (1 - tail), 2^-32 <= t < 2^-7, in units of t's last bit: the tail's error
// relative to t and a unit for the product's truncation, under 2827 + 1 units. Normalizing
// shifts by one place only when the value falls below 2^e, for t < 2^e (1 + 2^-13), where
// z < 2^-16 (1 + 2^-12) and the terms left out stay under a unit: there under
// 2 (1 + 1.18 + 1) units. Taken as 2^12, the same for either (the measured error comes to
// 0.69 of it, just below 2^-7, where the terms left out make nearly all of it).
inline constexpr unsigned small_sine_bound = 1u << 12;

// cos t = 1 - tail, 2^-33 <= t < 2^-7, in units of 2^-128 (the subtraction from 2^128 is
// exact and keeps bit 127 set): the tail's (the measured error comes to 0.76 of it).
inline constexpr unsigned small_cosine_bound = cosine_tail_bound;

// 2^-7 <= t <= p/4, t = j/64 + d with |d| <= 2^-7, exact, in units of 2^-128:
// sin t = s_j - s_j (1 - cos d) + c_j sin d, cos t = c_j - c_j (1 - cos d) - s_j sin d,
// with s_j and c_j the table's (half a unit each). s_j (1 - cos d) is within 0.5 + 1 + 1.61
// units (the table's half unit, the product's truncation, the cosine's tail);
// sin d = d (1 - tail) within 1 + |d| x 2827 <= 23.09 units, times c_j (at most 1) plus the
// product's unit and c_j's half unit times |sin d|: 24.1. In all under 27.3 units, taken
// as 32 (the measured error comes to 0.75 of it, with d near +-2^-7 and c_j near 1). The
// value is at least sin(2^-7) > 2^-8, so normalizing it shifts it, and the bound with it,
// by at most 7 places.
inline constexpr unsigned table_bound = 32;

// The wide path (256 bits), every t the fast path leaves (the cosine for t >= 2^-33 only).

// z = t^2 in units of 2^-256: the truncated 256-bit square (3 units) and its shift (one
// more), under 4 units below. The series of sin t / t or cos t, 28 terms, in units of
// 2^-255: the terms left out below 2^-268; each step truncates by at most 3 + 1 units and
// shrinks the error before it by z/2 < 0.31, under 6 units for an exact z, and z's 4 units
// of 2^-256 move the value by at most 2 more: 8 units, taken as 10.
inline constexpr unsigned wide_series_bound = 10;

// The cosine: the series shifted one place, within 2 x 10 units of its last bit. The sine:
// t times the series, h >= sin(0.79) / 0.79 > 0.89 (2^255 units), so the product of
// t's 256 bits by h lies in [0.89 x 2^254, 2^255) and needs one or two places to normalize:
// within 3 units (its truncation) + t / 2^256 x 10 units (h's error) of its last bit, 13 for
// one place, and for two (t < 2^255 / 0.89) 3 + 5.62. Under 2 x 13 = 26 and 4 x 8.62 = 34.5
// units of the normalized value's last bit: taken as 36 for every case (the measured error
// comes to 0.11 of it).
inline constexpr unsigned wide_bound = 36;

}  // namespace calc::soft::trig
