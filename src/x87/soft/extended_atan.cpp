// fpatan: the angle of (x, y), arctan(y / x) in the quadrant the signs give, correctly
// rounded.
#include "x87/soft/soft_mpfr.h"

namespace calc::soft {
namespace {

void set_operand(mpfr_ptr target, Extended x) {
    Kind k = kind_of(x);
    if (k == Kind::finite) {
        set_exact(target, x);
    } else if (k == Kind::zero) {
        mpfr_set_zero(target, sign_of(x) ? -1 : 1);
    } else {
        mpfr_set_inf(target, sign_of(x) ? -1 : 1);
    }
}

// atan2 rounded once at the working precision: half an ulp.
mpfr_exp_t approximate_angle(mpfr_ptr out, mpfr_prec_t w, const Extended* yx) {
    Working y(64);
    Working x(64);
    set_operand(y, yx[0]);
    set_operand(x, yx[1]);
    mpfr_atan2(out, y, x, MPFR_RNDN);
    return w - 1;
}

}  // namespace
}  // namespace calc::soft

namespace calc::unit {

Extended partial_arctangent(Extended y, Extended x) {
    using namespace soft;
    Kind ky = kind_of(y);
    Kind kx = kind_of(x);
    if (ky == Kind::unsupported || kx == Kind::unsupported) return invalid_operation();
    if (is_nan(ky) || is_nan(kx)) return propagate(x, y);
    if (is_denormal(x) || is_denormal(y)) raise(denormal);
    // Exact zeros: a zero y beside a positive x, a finite y beside +infinity. Toward the
    // negative side the angle is +-pi, inexact like every other.
    if (ky == Kind::zero && !sign_of(x)) return y;
    if (ky == Kind::finite && kx == Kind::infinity && !sign_of(x)) return zero(sign_of(y));
    const Extended yx[] = {y, x};
    return correctly_rounded(approximate_angle, yx, 80);
}

}  // namespace calc::unit
