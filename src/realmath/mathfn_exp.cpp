// The exponential, from the unit's 2^x - 1 and scaling.
#include "realmath/math_error_branch.h"
#include "realmath/mathfn.h"
#include "x87/float_bits.h"
#include "x87/fp_constants.h"
#include "x87/x87.h"

namespace calc::real {
namespace {

long double sqrt_2() {
    return bits::extended(0x3FFF, 0xB504F333F9DE6485);
}

// e^x as p = 2^|v| with v = x log2 e, or 1/p for a negative x.
long double compute_exp(double x) {
    long double v = x87::load_double(x) * x87::log2_e();
    long double a = v < 0.0L ? -v : v;
    long double p;
    if (a <= 0.5L) {
        p = x87::exp2_minus_1(a) + 1.0L;
    } else {
        // 2^a = 2^(k/2) * 2^f with k = trunc(2a): f stays in [0, 0.5), where 2^x - 1 is
        // defined, and an odd k leaves a factor of sqrt 2.
        long double k = x87::truncate(2.0L * a);
        long double half_k = k / 2.0L;
        long double f = a - half_k;
        p = x87::exp2_minus_1(f) + 1.0L;
        if (x87::truncate(half_k) != half_k) p = p * sqrt_2();
        p = x87::scale(p, half_k);  // the scaling drops the half itself
    }
    return bits::sign_set(x) ? 1.0L / p : p;
}

}  // namespace

long double exp(double x) {
    if (bits::is_nan(x)) {
        // A NaN is an invalid argument; the comparison ends the run on it.
        long double v = x87::load_double(x);
        (void)x87::compare_signalling(v, 0.0L);
        return v;
    }
    std::uint16_t h = bits::high(x) & 0x7FFF;
    if (h < x87::exp_safe_high) return compute_exp(x);
    std::uint16_t n = bits::next(x);
    if (!bits::sign_set(x) && (h > x87::exp_safe_high || n >= x87::exp_overflow_next)) {
        return math_error_branch(overflow_error, "exp", x, bits::to_double(largest_double_bits));
    }
    if (bits::sign_set(x) && (h > x87::exp_safe_high || n >= x87::exp_underflow_next)) {
        return math_error_branch(underflow_error, "exp", x, bits::to_double(0));
    }
    return compute_exp(x);
}

}  // namespace calc::real
