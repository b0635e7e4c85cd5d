// fyl2x and fyl2xp1: y times the binary logarithm of x or of 1 + x, correctly rounded.
//
// The logarithm of a positive finite number is exact only at a power of two (an integer
// then); elsewhere it is irrational, and so is its product by a non-zero y: never exact,
// never halfway between two extended values. The powers of two are one exact product
// here, and so is y log2(1 + x) for a large power of two x, but for a sticky bit; every
// other operand goes to the approximations of paths.h.
#include "x87/soft/log2/paths.h"

namespace calc::soft {
namespace {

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

// y times log2 x for x a power of two, 2^k: one product, exact or rounded once. The x87
// calls even an exact one inexact, and so a denormal one underflows.
Extended times_exact_log(Extended y, std::int32_t k) {
    Extended product = multiply(y, Extended(k));
    raise(is_denormal(product) ? precision | underflow : precision);
    return product;
}

// y log2(1 + 2^n) for n >= 80: y n exactly (at most 78 bits) and, of the same sign,
// y log2(1 + 2^-n), under 2^-85.8 of y n. That is less than both y n's lowest bit (over
// 2^-78 of it) and the 64-bit grid's spacing there, so no rounding boundary lies between
// y n and the true value: y n with a sticky bit rounds as the true value does. (Beyond
// n = 254 the 1 falls outside the approximations' 256 bits, and well before that y n
// can lie on a boundary closer to the true value than the wide path can tell.)
Extended just_beyond_product(Extended y, std::int32_t n) {
    Unpacked uy = unpack(y);
    u128 product = (uy.m >> 64) * static_cast<u128>(n);
    Unpacked p = normalized(uy.negative, uy.e + 64, product);
    p.m |= 1;
    return round_to_extended(p);
}

// y (finite, not zero) times log2 X, correctly rounded.
Decided y_times_log2(Extended y, const logarithm::Argument& x, bool skip_fast) {
    Unpacked uy = unpack(y);
    return fast_then_wide([&] { return logarithm::fast_approximation(uy, x); },
                          [&] { return logarithm::wide_approximation(uy, x); }, skip_fast);
}

Decided special(Extended result) {
    return {result, Path::special};
}

}  // namespace

Decided y_log2_x_traced(Extended y, Extended x, bool skip_fast) {
    Kind ky = kind_of(y);
    Kind kx = kind_of(x);
    if (ky == Kind::unsupported || kx == Kind::unsupported) return special(invalid_operation());
    if (is_nan(ky) || is_nan(kx)) return special(propagate(x, y));
    // A negative x is invalid and a finite y over log2 0 divides by zero, both before an
    // operand's being denormal counts.
    if (kx != Kind::zero && sign_of(x)) return special(invalid_operation());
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
    if (log_special(y, kx, log_sign, kx == Kind::zero || kx == Kind::infinity, r))
        return special(r);
    if (is_power_of_two(x)) return {times_exact_log(y, unpack(x).e), Path::exact};
    return y_times_log2(y, logarithm::argument_of(unpack(x)), skip_fast);
}

Decided y_log2_1p_x_traced(Extended y, Extended x, bool skip_fast) {
    Kind ky = kind_of(y);
    Kind kx = kind_of(x);
    if (ky == Kind::unsupported || kx == Kind::unsupported) return special(invalid_operation());
    if (is_nan(ky) || is_nan(kx)) return special(propagate(x, y));
    // Outside its domain (|x| < 1 - sqrt(2)/2) the hardware's result is undefined; the
    // logarithm of 1 + x is taken wherever it exists.
    // 1 + x below, at or above zero, for the logarithm's special cases.
    int against_minus_one = 1;
    if (sign_of(x) && kx == Kind::infinity) against_minus_one = -1;
    if (sign_of(x) && kx == Kind::finite) against_minus_one = -magnitude_against_one(x);
    // A negative 1 + x is invalid and a finite y over the logarithm of 0 divides by zero,
    // both before an operand's being denormal counts.
    if (against_minus_one < 0) return special(invalid_operation());
    if (is_denormal(y) && against_minus_one != 0) raise(denormal);
    if (is_denormal(x)) raise(denormal);
    int log_sign = kx == Kind::zero ? 0 : sign_of(x) ? -1 : 1;
    bool log_infinite = against_minus_one == 0 || kx == Kind::infinity;
    if (kx == Kind::zero) {
        if (ky == Kind::infinity) return special(invalid_operation());
        return special(zero(sign_of(y) != sign_of(x)));
    }
    Extended r;
    if (log_special(y, against_minus_one == 0 ? Kind::zero : kx, log_sign, log_infinite, r))
        return special(r);
    Unpacked u = unpack(x);
    if (!u.negative && u.e >= 80 && u.m == u128{1} << 127)
        return {just_beyond_product(y, u.e), Path::beyond};
    logarithm::Argument argument;
    std::int32_t k = 0;
    if (!logarithm::argument_of_one_plus(u, argument, k))
        return {times_exact_log(y, k), Path::exact};
    return y_times_log2(y, argument, skip_fast);
}

Extended y_log2_x(Extended y, Extended x) {
    return y_log2_x_traced(y, x).result;
}

Extended y_log2_1p_x(Extended y, Extended x) {
    return y_log2_1p_x_traced(y, x).result;
}

}  // namespace calc::soft
