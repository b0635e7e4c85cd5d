// The angle of the point (x, y).
#include "realmath/math_error_branch.h"
#include "realmath/mathfn.h"
#include "x87/extended.h"
#include "x87/float_bits.h"

namespace calc::real {
namespace {

enum class Class { zero, normal, special };

// Denormals are ordinary non-zero values here: only ±0 lacks a direction.
Class classify(double v) {
    if (bits::is_zero(v)) return Class::zero;
    if (bits::exponent(v) == 0x7FF) return Class::special;
    return Class::normal;
}

Extended half_pi() {
    return bits::extended(0x3FFF, 0xC90FDAA22168C235);
}
Extended quarter_pi() {
    return bits::extended(0x3FFE, 0xC90FDAA22168C235);
}

Extended with_sign_of(double s, Extended magnitude) {
    return bits::sign_set(s) ? -magnitude : magnitude;
}

Extended arctangent(Extended t) {
    Extended a = t < 0.0 ? -t : t;
    Extended r;
    if (a < 1.0) {
        r = unit::partial_arctangent(a, 1.0);
    } else if (a == 1.0) {
        r = quarter_pi();
    } else {
        r = half_pi() - unit::partial_arctangent(1.0, a);
    }
    return t < 0.0 ? -r : r;
}

// Both finite and non-zero, so the quotient is finite and non-zero in extended precision.
Extended normal_angle(double y, double x) {
    Extended t = arctangent((Extended)y / (Extended)x);
    if (!bits::sign_set(x)) return t;
    return bits::sign_set(y) ? t - unit::pi() : t + unit::pi();
}

}  // namespace

Extended atan2(double y, double x) {
    Class cy = classify(y);
    Class cx = classify(x);
    if (cy == Class::normal && cx == Class::normal) return normal_angle(y, x);
    // A NaN among the arguments is an invalid operation: the comparison ends the run.
    (void)unit::compare_signalling((Extended)y, (Extended)x);
    if (cy == Class::zero && cx == Class::zero) {
        return math_error_branch(domain_error, "atan2", x, bits::to_double(atan2_nan_code));
    }
    if (cy == Class::zero) return bits::sign_set(x) ? with_sign_of(y, unit::pi()) : (Extended)y;
    if (cx == Class::zero) return with_sign_of(y, half_pi());
    if (cy == Class::special && cx == Class::special) {
        return math_error_branch(domain_error, "atan2", x, bits::to_double(atan2_nan_code));
    }
    if (cy == Class::normal) return bits::sign_set(x) ? with_sign_of(y, unit::pi()) : 0.0;
    return with_sign_of(y, half_pi());
}

}  // namespace calc::real
