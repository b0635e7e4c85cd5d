// The angle of the point (x, y).
#include "realmath/math_error_branch.h"
#include "realmath/mathfn.h"
#include "x87/float_bits.h"
#include "x87/x87.h"

namespace calc::real {
namespace {

enum class Class { zero, normal, special };

// Denormals are ordinary non-zero values here: only ±0 lacks a direction.
Class classify(double v) {
    if (bits::is_zero(v)) return Class::zero;
    if (bits::exponent(v) == 0x7FF) return Class::special;
    return Class::normal;
}

long double half_pi() {
    return bits::extended(0x3FFF, 0xC90FDAA22168C235);
}
long double quarter_pi() {
    return bits::extended(0x3FFE, 0xC90FDAA22168C235);
}

long double with_sign_of(double s, long double magnitude) {
    return bits::sign_set(s) ? -magnitude : magnitude;
}

long double arctangent(long double t) {
    long double a = t < 0.0L ? -t : t;
    long double r;
    if (a < 1.0L) {
        r = x87::partial_arctangent(a, 1.0L);
    } else if (a == 1.0L) {
        r = quarter_pi();
    } else {
        r = half_pi() - x87::partial_arctangent(1.0L, a);
    }
    return t < 0.0L ? -r : r;
}

// Both finite and non-zero, so the quotient is finite and non-zero in extended precision.
long double normal_angle(double y, double x) {
    long double t = arctangent((long double)y / (long double)x);
    if (!bits::sign_set(x)) return t;
    return bits::sign_set(y) ? t - x87::pi() : t + x87::pi();
}

}  // namespace

long double atan2(double y, double x) {
    Class cy = classify(y);
    Class cx = classify(x);
    if (cy == Class::normal && cx == Class::normal) return normal_angle(y, x);
    // A NaN among the arguments is an invalid operation: the comparison ends the run.
    (void)x87::compare_signalling((long double)y, (long double)x);
    if (cy == Class::zero && cx == Class::zero) {
        return math_error_branch(domain_error, "atan2", x, bits::to_double(atan2_nan_code));
    }
    if (cy == Class::zero) return bits::sign_set(x) ? with_sign_of(y, x87::pi()) : (long double)y;
    if (cx == Class::zero) return with_sign_of(y, half_pi());
    if (cy == Class::special && cx == Class::special) {
        return math_error_branch(domain_error, "atan2", x, bits::to_double(atan2_nan_code));
    }
    if (cy == Class::normal) return bits::sign_set(x) ? with_sign_of(y, x87::pi()) : 0.0L;
    return with_sign_of(y, half_pi());
}

}  // namespace calc::real
