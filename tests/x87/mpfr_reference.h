// The tests' independent reference for the unit's results: GNU MPFR, exact conversions
// between its numbers and the extended format, and rounding to that format with its
// denormals. For the tests and the table makers only, never the program.
#pragma once

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "x87/unit_table.h"

namespace calc::test {

// An extended value (finite, zero or infinite) set exactly; the target needs 64 bits.
inline void set_extended(mpfr_ptr target, Bits x) {
    bool negative = (x.sign_exponent & 0x8000) != 0;
    int field = x.sign_exponent & 0x7FFF;
    if (field == 0x7FFF) {
        mpfr_set_inf(target, negative ? -1 : 1);
        return;
    }
    if (x.significand == 0) {
        mpfr_set_zero(target, negative ? -1 : 1);
        return;
    }
    long exponent = (field == 0 ? 1 : field) - 16383 - 63;
    mpfr_set_uj_2exp(target, x.significand, exponent, MPFR_RNDN);
    if (negative) mpfr_neg(target, target, MPFR_RNDN);
}

// v rounded in the extended format under `mode` (to nearest-even unless said), denormals
// and overflow to infinity included.
inline Bits round_to_extended(mpfr_srcptr v, mpfr_rnd_t mode = MPFR_RNDN) {
    mpfr_exp_t saved_min = mpfr_get_emin();
    mpfr_exp_t saved_max = mpfr_get_emax();
    mpfr_t r;
    mpfr_init2(r, 64);
    // MPFR's exponents count the value as 0.1xxx x 2^exp: the smallest denormal 2^-16445
    // is 0.1 x 2^-16444, the largest finite value below 2^16384.
    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
    int t = mpfr_set(r, v, mode);
    t = mpfr_check_range(r, t, mode);
    mpfr_subnormalize(r, t, mode);
    mpfr_set_emin(saved_min);
    mpfr_set_emax(saved_max);
    Bits out{static_cast<std::uint16_t>(mpfr_signbit(r) ? 0x8000 : 0), 0};
    if (mpfr_inf_p(r)) {
        out.sign_exponent |= 0x7FFF;
        out.significand = std::uint64_t{1} << 63;
    } else if (mpfr_nan_p(r)) {
        out = Bits{0xFFFF, 0xC000000000000000};
    } else if (!mpfr_zero_p(r)) {
        long e = mpfr_get_exp(r) - 1;  // r in [2^e, 2^(e+1))
        long field = e + 16383;
        long scale = field >= 1 ? 63 - e : 16382 + 63;
        mpfr_t s;
        mpfr_init2(s, 64);
        mpfr_mul_2si(s, r, scale, MPFR_RNDN);
        mpfr_abs(s, s, MPFR_RNDN);
        out.significand = mpfr_get_uj(s, MPFR_RNDN);
        mpfr_clear(s);
        out.sign_exponent |= static_cast<std::uint16_t>(field >= 1 ? field : 0);
    }
    mpfr_clear(r);
    return out;
}

// Whether v (not zero) is tiny as the unit tells underflow, after rounding: below 2^-16382
// once rounded to 64 bits under `mode` with the exponent unbounded.
inline bool tiny_after_rounding(mpfr_srcptr v, mpfr_rnd_t mode = MPFR_RNDN) {
    mpfr_t r;
    mpfr_init2(r, 64);
    mpfr_set(r, v, mode);
    // MPFR's exponent counts 0.1xxx: 2^-16382 has exponent -16381.
    bool tiny = mpfr_get_exp(r) < -16381;
    mpfr_clear(r);
    return tiny;
}

// How far an approximation m x 2^lowest (m of the 128-bit words given, the highest first)
// lies from the value v, as a share of its error bound in units of 2^lowest: below 1
// wherever the bound holds.
inline double share_of_bound(mpfr_srcptr v, bool negative, long lowest,
                             std::initializer_list<unsigned __int128> words,
                             unsigned __int128 error) {
    mpfr_t a;
    mpfr_init2(a, mpfr_get_prec(v) + 128 * static_cast<mpfr_prec_t>(words.size()) + 64);
    mpfr_set_ui(a, 0, MPFR_RNDN);
    for (unsigned __int128 w : words) {
        for (auto half : {static_cast<unsigned long>(w >> 64), static_cast<unsigned long>(w)}) {
            mpfr_mul_2ui(a, a, 64, MPFR_RNDN);
            mpfr_add_ui(a, a, half, MPFR_RNDN);
        }
    }
    mpfr_mul_2si(a, a, lowest, MPFR_RNDN);
    if (negative) mpfr_neg(a, a, MPFR_RNDN);
    mpfr_sub(a, a, v, MPFR_RNDN);
    mpfr_mul_2si(a, a, -lowest, MPFR_RNDN);
    double units = std::fabs(mpfr_get_d(a, MPFR_RNDN));
    mpfr_clear(a);
    return units / static_cast<double>(error);
}

}  // namespace calc::test
