// The tests' reference for fsin and fcos: the sine or cosine of the argument reduced exactly
// by p / 2, p the unit's own 66-bit pi, by the quadrant, from MPFR at 400 bits. For the runs
// against MPFR and the x87 and the maker of the hard cases, never the program.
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
        mpfr_init2(half_p_, working);
        set_unit_pi(half_p_);
        mpfr_div_2ui(half_p_, half_p_, 1, MPFR_RNDN);
    }
    ~TrigReference() { mpfr_clear(half_p_); }
    TrigReference(const TrigReference&) = delete;
    TrigReference& operator=(const TrigReference&) = delete;

    // r = |x| - k p/2 (k the nearest integer, |r| <= p/4) exactly into r (its precision set
    // here), and k. |x| < 2^63 and p/2 has 66 bits, so r needs fewer than 200; the quotient
    // is never within 2^-67 of a half (p/2 is an odd multiple of 2^-65), so 400 bits of it
    // give the nearest integer.
    std::uint64_t reduced(mpfr_ptr r, Bits x) const {
        mpfr_t a, q;
        mpfr_init2(a, 64);
        mpfr_init2(q, working);
        set_extended(a, x);
        mpfr_abs(a, a, MPFR_RNDN);
        mpfr_div(q, a, half_p_, MPFR_RNDN);
        mpfr_rint(q, q, MPFR_RNDN);
        std::uint64_t k = mpfr_get_uj(q, MPFR_RNDN);
        mpfr_set_prec(r, working);
        mpfr_mul(q, half_p_, q, MPFR_RNDN);  // k p/2: at most 129 bits, exact
        mpfr_sub(r, a, q, MPFR_RNDN);        // exact
        mpfr_clears(a, q, nullptr);
        return k;
    }

    // sin x or cos x as the unit defines them (0 < |x| < 2^63): with x = +-(k p/2 + r),
    // sin is +-(sin r, cos r, -sin r, -cos r) and cos is (cos r, -sin r, -cos r, sin r) by
    // k mod 4. Into v (its precision set here) at 401 bits, never on the 400-bit grid:
    // truncated to 400 bits and moved half a unit away from zero (the value, transcendental
    // for a dyadic r != 0, is never on the grid), so that it rounds to 64 bits as the true
    // value does under every mode (a cosine of a tiny r, just below 1, must not become 1).
    void value(mpfr_ptr v, bool cosine, Bits x) const {
        mpfr_t r;
        mpfr_init2(r, working);
        std::uint64_t k = reduced(r, x);
        unsigned quadrant = static_cast<unsigned>(k % 4);
        bool take_cosine = cosine != ((quadrant & 1) != 0);
        bool negative = cosine ? (quadrant == 1 || quadrant == 2) : (quadrant >= 2);
        if (!cosine && (x.sign_exponent & 0x8000) != 0) negative = !negative;
        mpfr_set_prec(v, working);
        if (take_cosine) {
            mpfr_cos(v, r, MPFR_RNDZ);
        } else {
            mpfr_sin(v, r, MPFR_RNDZ);
        }
        if (negative) mpfr_neg(v, v, MPFR_RNDN);
        mpfr_prec_round(v, working + 1, MPFR_RNDN);
        if (mpfr_sgn(v) > 0) {
            mpfr_nextabove(v);
        } else {
            mpfr_nextbelow(v);
        }
        mpfr_clear(r);
    }

  private:
    mpfr_t half_p_;
};

}  // namespace calc::test
