// Sine and cosine: the unit's own instructions, with their own reduction of the argument.
#include "realmath/math_error_branch.h"
#include "realmath/mathfn.h"
#include "x87/extended.h"
#include "x87/float_bits.h"

namespace calc::real {
namespace {

// |x| >= 2^53, infinities and NaNs: no fraction of a period is left in the argument.
bool total_loss(double x) {
    return (bits::high(x) & 0x7FF0) >= 0x4340;
}

}  // namespace

Extended sin(double x) {
    if (total_loss(x))
        return math_error_branch(tloss_error, "sin", x, bits::to_double(trig_nan_code));
    return unit::sine(unit::load_double(x));
}

Extended cos(double x) {
    if (total_loss(x))
        return math_error_branch(tloss_error, "cos", x, bits::to_double(trig_nan_code));
    return unit::cosine(unit::load_double(x));
}

}  // namespace calc::real
