// The tests' reference for fsin and fcos: the sine or cosine of x pi / p, p the unit's own
// 66-bit pi, from MPFR at 400 bits. For the run against MPFR and the maker of the hard
// cases, never the program.
#pragma once

#include <cstdint>

// After <cstdint>, so that MPFR declares its intmax_t functions.
#include "x87/mpfr_reference.h"

namespace calc::test {

// The unit's 66-bit pi p: the 64 bits of its constant load, then the two bits 11.
inline constexpr std::uint64_t unit_pi_significand = 0xC90FDAA22168C234;
inline constexpr unsigned unit_pi_extra = 3;

// p into `target` (of 66 bits or more), exactly.
inline void set_unit_pi(mpfr_ptr target) {
    mpfr_t extra;
    mpfr_init2(extra, 2);
    mpfr_set_uj_2exp(target, unit_pi_significand, -62, MPFR_RNDN);
    mpfr_set_ui_2exp(extra, unit_pi_extra, -64, MPFR_RNDN);
    mpfr_add(target, target, extra, MPFR_RNDN);
    mpfr_clear(extra);
}

class TrigReference {
  public:
    static constexpr mpfr_prec_t working = 400;

    TrigReference() {
        mpfr_init2(pi_over_p_, working);
        mpfr_t p;
        mpfr_init2(p, working);
        set_unit_pi(p);
        mpfr_const_pi(pi_over_p_, MPFR_RNDN);
        mpfr_div(pi_over_p_, pi_over_p_, p, MPFR_RNDN);
        mpfr_clear(p);
    }
    ~TrigReference() { mpfr_clear(pi_over_p_); }
    TrigReference(const TrigReference&) = delete;
    TrigReference& operator=(const TrigReference&) = delete;

    // pi / p at the working precision.
    mpfr_srcptr pi_over_p() const { return pi_over_p_; }

    // sin or cos of x pi / p (0 < |x| < 2^63) into v (its precision set here) at 401 bits,
    // never on the 400-bit grid: truncated to 400 bits and, when that was inexact, moved half
    // a unit away from zero, so that it rounds to 64 bits as the true value does under every
    // mode (a cosine of a tiny t, just below 1, must not become 1).
    void value(mpfr_ptr v, bool cosine, Bits x) const {
        mpfr_t a, t;
        mpfr_init2(a, 64);
        mpfr_init2(t, working);
        set_extended(a, x);
        mpfr_mul(t, a, pi_over_p_, MPFR_RNDN);
        mpfr_set_prec(v, working);
        int inexact = cosine ? mpfr_cos(v, t, MPFR_RNDZ) : mpfr_sin(v, t, MPFR_RNDZ);
        mpfr_prec_round(v, working + 1, MPFR_RNDN);
        if (inexact != 0) {
            if (mpfr_sgn(v) > 0) {
                mpfr_nextabove(v);
            } else {
                mpfr_nextbelow(v);
            }
        }
        mpfr_clears(a, t, nullptr);
    }

  private:
    mpfr_t pi_over_p_;
};

}  // namespace calc::test
