// fyl2x and fyl2xp1: y times the binary logarithm of x or of 1 + x, correctly rounded.
#include "x87/soft/soft_mpfr.h"

namespace calc::soft {
namespace {

// y * log2(x): the logarithm and the product each rounded once, 2 ulp at most.
mpfr_exp_t approximate_y_log2_x(mpfr_ptr out, mpfr_prec_t w, const Extended* yx) {
    Working y(64);
    Working x(64);
    set_exact(y, yx[0]);
    set_exact(x, yx[1]);
    mpfr_log2(out, x, MPFR_RNDN);
    mpfr_mul(out, out, y, MPFR_RNDN);
    return w - 2;
}

// y * log1p(x) / log(2): three roundings and the constant's, 4 ulp at most.
mpfr_exp_t approximate_y_log2_1p_x(mpfr_ptr out, mpfr_prec_t w, const Extended* yx) {
    Working y(64);
    Working x(64);
    Working ln2(w);
    set_exact(y, yx[0]);
    set_exact(x, yx[1]);
    mpfr_log1p(out, x, MPFR_RNDN);
    mpfr_const_log2(ln2, MPFR_RNDN);
    mpfr_div(out, out, ln2, MPFR_RNDN);
    mpfr_mul(out, out, y, MPFR_RNDN);
    return w - 3;
}

// The order of the magnitude of a finite non-zero x against 1, without a flag raised:
// -1, 0 or 1.
int magnitude_against_one(Extended x) {
    Unpacked u = unpack(x);
    if (u.e != 0) return u.e < 0 ? -1 : 1;
    return u.m == u128{1} << 127 ? 0 : 1;
}

// A power of two has an exact logarithm, its exponent: the result is one product.
bool is_power_of_two(Extended x) {
    Unpacked u = unpack(x);
    return u.m == u128{1} << 127;
}

// The operands the logarithm does not compute: infinities, zeros and a logarithm of zero or
// of one (NaNs and a negative argument are the callers'). `log_sign` is the sign of the
// logarithm (-1, 0 or +1), `log_infinite` whether it is infinite. Answers true with the
// result in r for these.
bool log_special(Extended y, Kind kx, int log_sign, bool log_infinite, Extended& r) {
    Kind ky = kind_of(y);
    bool product_negative = sign_of(y) != (log_sign < 0);
    if (log_infinite) {
        if (ky == Kind::zero) {
            r = invalid_operation();
        } else {
            if (ky == Kind::finite && kx == Kind::zero) raise(zero_divide);
            r = infinity(product_negative);
        }
        return true;
    }
    if (log_sign == 0) {
        r = ky == Kind::infinity ? invalid_operation() : zero(sign_of(y));
        return true;
    }
    if (ky == Kind::infinity || ky == Kind::zero) {
        r = ky == Kind::infinity ? infinity(product_negative) : zero(product_negative);
        return true;
    }
    return false;
}

}  // namespace
}  // namespace calc::soft

namespace calc::unit {

Extended y_log2_x(Extended y, Extended x) {
    using namespace soft;
    Kind ky = kind_of(y);
    Kind kx = kind_of(x);
    if (ky == Kind::unsupported || kx == Kind::unsupported) return invalid_operation();
    if (is_nan(ky) || is_nan(kx)) return propagate(x, y);
    // A negative x is invalid and a finite y over log2 0 divides by zero, both before an
    // operand's being denormal counts.
    if (kx != Kind::zero && sign_of(x)) return invalid_operation();
    if (!(kx == Kind::zero && ky == Kind::finite) && (is_denormal(x) || is_denormal(y)))
        raise(denormal);
    int log_sign = 0;
    if (kx == Kind::zero) {
        log_sign = -1;
    } else if (kx == Kind::infinity) {
        log_sign = 1;
    } else {
        log_sign = magnitude_against_one(x);
    }
    Extended r;
    if (log_special(y, kx, log_sign, kx == Kind::zero || kx == Kind::infinity, r)) return r;
    if (is_power_of_two(x)) {
        // The x87 calls even this exact product inexact, and so a denormal one underflows.
        Extended product = multiply(y, Extended(unpack(x).e));
        raise(is_denormal(product) ? precision | underflow : precision);
        return product;
    }
    const Extended yx[] = {y, x};
    return correctly_rounded(approximate_y_log2_x, yx, 80);
}

Extended y_log2_1p_x(Extended y, Extended x) {
    using namespace soft;
    Kind ky = kind_of(y);
    Kind kx = kind_of(x);
    if (ky == Kind::unsupported || kx == Kind::unsupported) return invalid_operation();
    if (is_nan(ky) || is_nan(kx)) return propagate(x, y);
    // Outside its domain (|x| < 1 - sqrt(2)/2) the hardware's result is undefined; the
    // logarithm of 1 + x is taken wherever it exists.
    // 1 + x below, at or above zero, for the logarithm's special cases.
    int against_minus_one = 1;
    if (sign_of(x) && kx == Kind::infinity) against_minus_one = -1;
    if (sign_of(x) && kx == Kind::finite) against_minus_one = -magnitude_against_one(x);
    // A negative 1 + x is invalid and a finite y over the logarithm of 0 divides by zero,
    // both before an operand's being denormal counts.
    if (against_minus_one < 0) return invalid_operation();
    if (is_denormal(y) && against_minus_one != 0) raise(denormal);
    if (is_denormal(x)) raise(denormal);
    int log_sign = kx == Kind::zero ? 0 : sign_of(x) ? -1 : 1;
    bool log_infinite = against_minus_one == 0 || kx == Kind::infinity;
    if (kx == Kind::zero) {
        if (ky == Kind::infinity) return invalid_operation();
        return zero(sign_of(y) != sign_of(x));
    }
    Extended r;
    if (log_special(y, against_minus_one == 0 ? Kind::zero : kx, log_sign, log_infinite, r))
        return r;
    const Extended yx[] = {y, x};
    return correctly_rounded(approximate_y_log2_1p_x, yx, 80);
}

}  // namespace calc::unit
