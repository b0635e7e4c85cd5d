

#include "x87/soft/soft_mpfr.h"

namespace calc::soft {

Unpacked reduction_pi();

void set_exact(mpfr_ptr target, Extended x) {
    Unpacked u = unpack(x);
    mpfr_set_ui_2exp(target, static_cast<unsigned long>(u.m >> 64), u.e - 63, MPFR_RNDN);
    if (u.negative) mpfr_neg(target, target, MPFR_RNDN);
}

void set_reduction_pi(mpfr_ptr target) {
    Unpacked p = reduction_pi();
    // 66 bits: the leading 64, then the two below them.
    mpfr_set_ui_2exp(target, static_cast<unsigned long>(p.m >> 64), p.e - 63, MPFR_RNDN);
    Working low(64);
    mpfr_set_ui_2exp(low, static_cast<unsigned long>(p.m) >> 62, p.e - 65, MPFR_RNDN);
    mpfr_add(target, target, low, MPFR_RNDN);
}

namespace {

// The approximation as 128 bits truncated and a sticky bit. Once the rounding is decided,
// the true value and the approximation truncate to the same 65 bits, and the true value is
// never one of them, so it lies strictly above: the sticky bit stands for that.
Extended from_approximation(mpfr_srcptr v) {
    Working t(128);
    mpfr_set(t, v, MPFR_RNDZ);
    const auto* limbs = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(t));
    u128 m = (u128{limbs[1]} << 64 | limbs[0]) | 1;
    return round_to_extended(
        Unpacked{mpfr_signbit(t) != 0, static_cast<std::int32_t>(mpfr_get_exp(t) - 1), m});
}

}  // namespace

Extended correctly_rounded(Approximation approximate, const Extended* operands, mpfr_prec_t first) {
    // MPFR computes its constants pi and ln 2 when a function first needs them, and again
    // whenever a later one asks for more bits. Asked once for 128 bits, more than the
    // functions need at the first working precisions, they are computed once per run
    // (about a third of what a second computation of each would cost).
    static bool constants_ready = false;
    if (!constants_ready) {
        constants_ready = true;
        Working constant(128);
        mpfr_const_pi(constant, MPFR_RNDN);
        mpfr_const_log2(constant, MPFR_RNDN);
    }
    Working v(widest);
    mpfr_prec_t w = first < 80 ? 80 : first;
    for (;; w = w * 2 > widest ? widest : w * 2) {
        v.set_precision(w);
        mpfr_exp_t bits = approximate(v, w, operands);
        // 65 bits decided toward zero settle both the nearest 64-bit value and whether
        // it is exact.
        if (bits > 0 && mpfr_number_p(v) && !mpfr_zero_p(v) &&
            mpfr_can_round(v, bits, MPFR_RNDN, MPFR_RNDZ, 65))
            break;
        if (w == widest) break;
    }
    return from_approximation(v);
}

}  // namespace calc::soft
