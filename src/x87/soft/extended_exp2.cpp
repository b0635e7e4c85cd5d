// f2xm1: 2^x - 1 for -1 <= x <= 1, correctly rounded; as expm1(x ln 2), which keeps the
// small results' digits that 2^x - 1 would cancel.
#include "x87/soft/soft_mpfr.h"

namespace calc::soft {
namespace {

// The constant and the product rounded, then expm1, whose condition number stays below 1.5
// here: 4 ulp at most.
mpfr_exp_t approximate_exp2_minus_1(mpfr_ptr out, mpfr_prec_t w, const Extended* x) {
    Working t(w);
    Working v(64);
    set_exact(v, *x);
    mpfr_const_log2(t, MPFR_RNDN);
    mpfr_mul(t, t, v, MPFR_RNDN);
    mpfr_expm1(out, t, MPFR_RNDN);
    return w - 3;
}

}  // namespace
}  // namespace calc::soft

namespace calc::unit {

Extended exp2_minus_1(Extended x) {
    using namespace soft;
    Kind k = kind_of(x);
    if (k == Kind::unsupported) return invalid_operation();
    if (is_nan(k)) return quiet(x);
    if (k == Kind::zero) return x;
    if (k == Kind::infinity) return sign_of(x) ? Extended(-1.0) : x;
    if (is_denormal(x)) raise(denormal);
    Unpacked u = unpack(x);
    // The rational results: 2^1 - 1 and 2^-1 - 1, which the x87 still calls inexact.
    if (u.e == 0 && u.m == u128{1} << 127) {
        raise(precision);
        return Extended(u.negative ? -0.5 : 1.0);
    }
    return correctly_rounded(approximate_exp2_minus_1, &x, 80);
}

}  // namespace calc::unit
