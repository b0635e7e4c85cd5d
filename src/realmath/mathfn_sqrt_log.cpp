// Square root and natural logarithm.
#include "realmath/math_error_branch.h"
#include "realmath/mathfn.h"
#include "x87/extended.h"
#include "x87/float_bits.h"

namespace calc::real {

Extended sqrt(double x) {
    // Only a true zero comes back as itself, so that sqrt(-0) keeps its sign. Denormals
    // are ordinary arguments: the unit's square root handles them exactly.
    if (bits::is_zero(x)) return (Extended)x;
    if (bits::sign_set(x)) {
        return math_error_branch(domain_error, "sqrt", x, bits::to_double(sqrt_nan_code));
    }
    return unit::square_root(unit::load_double(x));
}

Extended log(double x) {
    if (bits::is_zero(x)) {
        return math_error_branch(sing_error, "log", x,
                                 bits::to_double(negative_largest_double_bits));
    }
    if (bits::sign_set(x)) {
        return math_error_branch(domain_error, "log", x, bits::to_double(log_nan_code));
    }
    if (bits::of(x) == bits::positive_infinity) {
        return math_error_branch(overflow_error, "log", x, bits::to_double(largest_double_bits));
    }
    Extended v = unit::load_double(x);
    // A NaN argument is an invalid operation: this comparison ends the run on it.
    (void)unit::compare_signalling(v, 0.0);
    bits::ExtendedParts e = bits::extended_of(v);
    if (e.sign_exponent == 0x3FFF && (e.significand >> 48) == 0x8000) {
        // Just above 1: log2(1 + d) keeps the digits that x - 1 would cancel in log2 x.
        return unit::y_log2_1p_x(unit::ln_2(), v - 1.0);
    }
    return unit::y_log2_x(unit::ln_2(), v);
}

}  // namespace calc::real
