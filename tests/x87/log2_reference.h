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
    mpfr_t r;
    mpfr_init2(r, 64);
    mpfr_set(r, v, MPFR_RNDN);
    // MPFR's exponent counts 0.1xxx: 2^-16382 has exponent -16381.
    if (mpfr_get_exp(r) < -16381) out.flags |= x87::underflow_flag;
    if (mpfr_get_exp(r) > 16384) out.flags |= x87::overflow_flag;
    mpfr_clear(r);
    return out;
}

// y log2 x, or y log2(1 + x) with one_plus. 1 + x is formed exactly for 2^-64 <= |x| <
// 2^64 (below, log2(1 + x) is log1p(x)/ln 2, irrational); above, log2(1 + x) = log2 x +
// log2(1 + 1/x), the second added exactly to the first, so that for x = 2^n (an exact n)
// it still shows where the sum lies beside y n.
inline Expected reference_log2(Bits y, Bits x, bool one_plus) {
    int field = x.sign_exponent & 0x7FFF;
    bool large = one_plus && field >= 16383 + 64;
    bool small = one_plus && field < 16383 - 64;
    mpfr_prec_t extra = large ? field - 16383 : 0;
    mpfr_t vy, vx, v;
    mpfr_init2(vy, 64);
    mpfr_init2(vx, 256);  // 1 + x exact for 2^-64 <= |x| < 2^64
    mpfr_init2(v, reference_bits + extra + 16);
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
    mpfr_set(v, l, MPFR_RNDN);    // exact: v is wider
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
    Expected out = expected_of(v, is_denormal_bits(x) || is_denormal_bits(y));
    mpfr_clears(vy, vx, v, static_cast<mpfr_ptr>(nullptr));
    return out;
}

}  // namespace calc::test
