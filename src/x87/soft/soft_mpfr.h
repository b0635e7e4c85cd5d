// The transcendental operations' common part: their true values approximated with GNU MPFR
// at a working precision, raised until the approximation decides the rounding to 64 bits
// (Ziv's strategy), then rounded like every other result.
#pragma once

#include <mpfr.h>

#include "x87/soft/soft_float.h"

namespace calc::soft {

// The highest working precision; far beyond what any operand of the unit needs.
inline constexpr mpfr_prec_t widest = 1280;

// An MPFR variable on the stack, of any precision up to the widest.
class Working {
  public:
    explicit Working(mpfr_prec_t precision) { set_precision(precision); }
    Working(const Working&) = delete;
    Working& operator=(const Working&) = delete;
    void set_precision(mpfr_prec_t precision) {
        mpfr_custom_init(limbs_, precision);
        mpfr_custom_init_set(value_, MPFR_NAN_KIND, 0, precision, limbs_);
    }
    operator mpfr_ptr() { return value_; }

  private:
    mp_limb_t limbs_[(widest + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS];
    mpfr_t value_;
};

// x exactly (finite, not zero).
void set_exact(mpfr_ptr target, Extended x);

// The unit's 66-bit pi, exactly.
void set_reduction_pi(mpfr_ptr target);

// One approximation at working precision w: writes it to `out` and answers its error as a
// count of bits, the error staying below 2^(EXP(out) - bits). Answers 0 when the
// approximation is useless (a zero, say) and a wider one is needed.
using Approximation = mpfr_exp_t (*)(mpfr_ptr out, mpfr_prec_t w, const Extended* operands);

// The true value, non-zero and never exactly representable in 64 bits, correctly rounded:
// the working precision starts at `first` and doubles until the rounding is decided.
Extended correctly_rounded(Approximation approximate, const Extended* operands, mpfr_prec_t first);

}  // namespace calc::soft
