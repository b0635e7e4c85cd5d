// Sine and cosine: the unit's own instructions, with their own reduction of the argument.
#include "realmath/math_error_branch.h"
#include "realmath/mathfn.h"
#include "x87/float_bits.h"
#include "x87/x87.h"

namespace calc::real {
namespace {

// |x| >= 2^53, infinities and NaNs: no fraction of a period is left in the argument.
bool total_loss(double x) {
    return (bits::high(x) & 0x7FF0) >= 0x4340;
}

}  // namespace

long double sin(double x) {
    if (total_loss(x))
        return math_error_branch(tloss_error, "sin", x, bits::to_double(trig_nan_code));
    return x87::sine(x87::load_double(x));
}

long double cos(double x) {
    if (total_loss(x))
        return math_error_branch(tloss_error, "cos", x, bits::to_double(trig_nan_code));
    return x87::cosine(x87::load_double(x));
}

}  // namespace calc::real
