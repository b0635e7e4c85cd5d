// fsin and fcos. The hardware reduces the argument by its own 66-bit pi p, so what it
// computes is the sine or cosine of x * pi / p; that value, correctly rounded, is the result.
// Beyond 2^63 the hardware leaves the operand as it is (and sets C2).
#include "x87/soft/soft_mpfr.h"

namespace calc::soft {
namespace {

// x * pi / p, with a relative error below 3 x 2^-w.
void reduced_argument(mpfr_ptr t, mpfr_prec_t w, Extended x) {
    Working pi(w);
    Working p(66);
    Working arg(64);
    mpfr_const_pi(pi, MPFR_RNDN);
    set_reduction_pi(p);
    set_exact(arg, x);
    mpfr_div(t, pi, p, MPFR_RNDN);
    mpfr_mul(t, t, arg, MPFR_RNDN);
}

// The error of the argument, below 2^(EXP(t) + 2 - w), passes through the sine or cosine
// unchanged at most; their own rounding adds 2^(EXP(out) - w - 1).
mpfr_exp_t trig_error_bits(mpfr_srcptr out, mpfr_srcptr t, mpfr_prec_t w) {
    if (mpfr_zero_p(out)) return 0;
    mpfr_exp_t worst =
        mpfr_get_exp(t) + 2 > mpfr_get_exp(out) ? mpfr_get_exp(t) + 2 : mpfr_get_exp(out);
    return w - 1 - (worst - mpfr_get_exp(out));
}

mpfr_exp_t approximate_sine(mpfr_ptr out, mpfr_prec_t w, const Extended* x) {
    Working t(w);
    reduced_argument(t, w, *x);
    mpfr_sin(out, t, MPFR_RNDN);
    return trig_error_bits(out, t, w);
}

mpfr_exp_t approximate_cosine(mpfr_ptr out, mpfr_prec_t w, const Extended* x) {
    Working t(w);
    reduced_argument(t, w, *x);
    mpfr_cos(out, t, MPFR_RNDN);
    return trig_error_bits(out, t, w);
}

// What fsin and fcos do without computing: NaNs, infinities (invalid), operands too large.
// Answers true with the result in r when the operand is one of these.
bool trig_special(Extended x, Extended& r) {
    Kind k = kind_of(x);
    if (k == Kind::unsupported || k == Kind::infinity) {
        r = invalid_operation();
        return true;
    }
    if (is_nan(k)) {
        r = quiet(x);
        return true;
    }
    if (is_denormal(x)) raise(denormal);
    if (k == Kind::finite && unpack(x).e >= 63) {
        r = x;
        return true;
    }
    return false;
}

// The working precision to start with: the argument's integer bits on top of the 64 and a
// margin for cancellation.
mpfr_prec_t first_precision(Extended x) {
    std::int32_t e = unpack(x).e;
    return 96 + (e > 0 ? e : 0);
}

}  // namespace
}  // namespace calc::soft

namespace calc::unit {

Extended sine(Extended x) {
    using namespace soft;
    Extended r;
    if (trig_special(x, r)) return r;
    if (kind_of(x) == Kind::zero) return x;
    return correctly_rounded(approximate_sine, &x, first_precision(x));
}

Extended cosine(Extended x) {
    using namespace soft;
    Extended r;
    if (trig_special(x, r)) return r;
    if (kind_of(x) == Kind::zero) return Extended(1.0);
    return correctly_rounded(approximate_cosine, &x, first_precision(x));
}

}  // namespace calc::unit
