// The exponential, from the unit's 2^x - 1 and scaling.
#include "realmath/exp_bounds.h"
#include "realmath/math_error_branch.h"
#include "realmath/mathfn.h"
#include "x87/extended.h"
#include "x87/float_bits.h"

namespace calc::real {
namespace {

Extended sqrt_2() {
    return bits::extended(0x3FFF, 0xB504F333F9DE6485);
}

// e^x as p = 2^|v| with v = x log2 e, or 1/p for a negative x.
Extended compute_exp(double x) {
    Extended v = unit::load_double(x) * unit::log2_e();
    Extended a = v < 0.0 ? -v : v;
    Extended p;
    if (a <= 0.5) {
        p = unit::exp2_minus_1(a) + 1.0;
    } else {
        // 2^a = 2^(k/2) * 2^f with k = trunc(2a): f stays in [0, 0.5), where 2^x - 1 is
        // defined, and an odd k leaves a factor of sqrt 2.
        Extended k = unit::truncate(2.0 * a);
        Extended half_k = k / 2.0;
        Extended f = a - half_k;
        p = unit::exp2_minus_1(f) + 1.0;
        if (unit::truncate(half_k) != half_k) p = p * sqrt_2();
        p = unit::scale(p, half_k);  // the scaling drops the half itself
    }
    return bits::sign_set(x) ? 1.0 / p : p;
}

}  // namespace

Extended exp(double x) {
    if (bits::is_nan(x)) {
        // A NaN is an invalid argument; the comparison ends the run on it.
        Extended v = unit::load_double(x);
        (void)unit::compare_signalling(v, 0.0);
        return v;
    }
    std::uint16_t h = bits::high(x) & 0x7FFF;
    if (h < exp_safe_high) return compute_exp(x);
    std::uint16_t n = bits::next(x);
    if (!bits::sign_set(x) && (h > exp_safe_high || n >= exp_overflow_next)) {
        return math_error_branch(overflow_error, "exp", x, bits::to_double(largest_double_bits));
    }
    if (bits::sign_set(x) && (h > exp_safe_high || n >= exp_underflow_next)) {
        return math_error_branch(underflow_error, "exp", x, bits::to_double(0));
    }
    return compute_exp(x);
}

}  // namespace calc::real
