// The tests' reference for fyl2x and fyl2xp1 on operands the approximations take (y finite
// and not zero, x or 1 + x positive, finite and not a power of two): MPFR at 400 bits,
// rounded once to the extended format, with the flags the unit raises for such a result.
#pragma once

#include <mpfr.h>

#include <cstdint>

#include "x87/fp_constants.h"
#include "x87/mpfr_reference.h"

namespace calc::test {

struct Expected {
    Bits result;
    unsigned flags;
};

// Precision of the reference (more for a large 1 + x, below): no product of an extended y
// and an irrational logarithm lies within 2^-300 of a rounding boundary of the 64-bit grid
// (the closest the hard-case search finds are some 2^-130 away), so one rounding of this
// approximation is the correct one.
inline constexpr mpfr_prec_t reference_bits = 400;

inline bool is_denormal_bits(Bits x) {
    return (x.sign_exponent & 0x7FFF) == 0 && x.significand != 0;
}

// v (not zero, not exact in 64 bits) rounded, with precision always, underflow when tiny
// after rounding (below 2^-16382 once rounded to 64 bits with the exponent unbounded), and
// overflow.
inline Expected expected_of(mpfr_srcptr v, bool denormal_operand) {
    Expected out{round_to_extended(v), x87::precision_flag};
    if (denormal_operand) out.flags |= x87::denormal_flag;
    if (tiny_after_rounding(v)) out.flags |= x87::underflow_flag;
    mpfr_t r;
    mpfr_init2(r, 64);
    mpfr_set(r, v, MPFR_RNDN);
    if (mpfr_get_exp(r) > 16384) out.flags |= x87::overflow_flag;
    mpfr_clear(r);
    return out;
}

// y log2 x, or y log2(1 + x) with one_plus. 1 + x is formed exactly for 2^-64 <= |x| <
// 2^64 (below, log2(1 + x) is log1p(x)/ln 2, irrational); above, log2(1 + x) = log2 x +
// log2(1 + 1/x), the second added exactly to the first, so that for x = 2^n (an exact n)
// it still shows where the sum lies beside y n.
// The true value into v (its precision set here), at 400 bits and more.
inline void true_log2(mpfr_ptr v, Bits y, Bits x, bool one_plus) {
    int field = x.sign_exponent & 0x7FFF;
    bool large = one_plus && field >= 16383 + 64;
    bool small = one_plus && field < 16383 - 64;
    mpfr_prec_t extra = large ? field - 16383 : 0;
    mpfr_t vy, vx;
    mpfr_init2(vy, 64);
    mpfr_init2(vx, 256);  // 1 + x exact for 2^-64 <= |x| < 2^64
    mpfr_set_prec(v, reference_bits + extra + 16);
    set_extended(vy, y);
    set_extended(vx, x);
    if (one_plus && !large && !small) mpfr_add_ui(vx, vx, 1, MPFR_RNDN);
    mpfr_t l;
    mpfr_init2(l, reference_bits);
    if (small) {
        mpfr_t ln2;
        mpfr_init2(ln2, reference_bits);
        mpfr_const_log2(ln2, MPFR_RNDN);
        mpfr_log1p(l, vx, MPFR_RNDN);
        mpfr_div(l, l, ln2, MPFR_RNDN);
        mpfr_clear(ln2);
    } else {
        mpfr_log2(l, vx, MPFR_RNDN);  // exact for a power of two
    }
    mpfr_set(v, l, MPFR_RNDN);  // exact: v is wider
    mpfr_clear(l);
    if (large) {
        mpfr_t beyond;
        mpfr_init2(beyond, reference_bits);
        mpfr_ui_div(beyond, 1, vx, MPFR_RNDN);
        mpfr_log1p(beyond, beyond, MPFR_RNDN);
        mpfr_t ln2;
        mpfr_init2(ln2, reference_bits);
        mpfr_const_log2(ln2, MPFR_RNDN);
        mpfr_div(beyond, beyond, ln2, MPFR_RNDN);
        mpfr_add(v, v, beyond, MPFR_RNDN);
        mpfr_clears(beyond, ln2, static_cast<mpfr_ptr>(nullptr));
    }
    mpfr_mul(v, v, vy, MPFR_RNDN);
    mpfr_clears(vy, vx, static_cast<mpfr_ptr>(nullptr));
}

// y log2 x, or y log2(1 + x) with one_plus, correctly rounded, and its flags.
inline Expected reference_log2(Bits y, Bits x, bool one_plus) {
    mpfr_t v;
    mpfr_init2(v, reference_bits);
    true_log2(v, y, x, one_plus);
    Expected out = expected_of(v, is_denormal_bits(x) || is_denormal_bits(y));
    mpfr_clear(v);
    return out;
}

// How far an approximation (-1)^negative m 2^(e + 1 - bits), m given as 128-bit words
// from the most significant, lies from the true value, in units of m's last bit.
inline double distance_in_units(mpfr_srcptr truth, bool negative, long e,
                                const unsigned __int128* words, int count) {
    mpfr_t a, w;
    mpfr_init2(a, 128 * count + 8);
    mpfr_init2(w, 128);
    mpfr_set_zero(a, 1);
    for (int i = 0; i < count; ++i) {
        auto high = static_cast<std::uint64_t>(words[i] >> 64);
        auto low = static_cast<std::uint64_t>(words[i]);
        mpfr_set_uj_2exp(w, high, 64, MPFR_RNDN);
        mpfr_t l;
        mpfr_init2(l, 64);
        mpfr_set_uj(l, low, MPFR_RNDN);
        mpfr_add(w, w, l, MPFR_RNDN);
        mpfr_clear(l);
        mpfr_mul_2si(a, a, 128, MPFR_RNDN);
        mpfr_add(a, a, w, MPFR_RNDN);
    }
    if (negative) mpfr_neg(a, a, MPFR_RNDN);
    long bits = 128L * count;
    mpfr_t d;
    mpfr_init2(d, mpfr_get_prec(truth) + bits + 64);
    mpfr_mul_2si(d, truth, bits - 1 - e, MPFR_RNDN);  // exact: a power of two
    mpfr_sub(d, d, a, MPFR_RNDN);
    mpfr_abs(d, d, MPFR_RNDN);
    double out = mpfr_get_d(d, MPFR_RNDU);
    mpfr_clears(a, w, d, static_cast<mpfr_ptr>(nullptr));
    return out;
}

}  // namespace calc::test
