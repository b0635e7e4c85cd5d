// fsin and fcos. The hardware reduces the argument by its own 66-bit pi p, so what it
// computes is the sine or cosine of x * pi / p; that value, correctly rounded, is the result.
// Beyond 2^63 the hardware leaves the operand as it is (and sets C2).
//
// No result but those of x = 0 is exact or halfway between two representable values: x / p
// is rational, and by Niven's theorem the sine of a rational multiple q of pi is rational
// only at 0, +-1/2, +-1, that is for q in Z/2 or +-1/6 + Z (the cosine for q in Z/2 or
// +-1/3 + Z). p is an odd 66-bit integer times a power of two, so x = q p with q = n/2,
// n/3 or n/6 would need 65 or more significant bits (P/3 has 65 when 3 divides it), never
// a 64-bit significand. So the rounding test always ends, given enough bits.
#include "x87/soft/trig_paths.h"

namespace calc::soft {
namespace {

// What fsin and fcos do without computing: NaNs, infinities (invalid), operands too large.
// Answers true with the result in r when the operand is one of these.
bool trig_special(Extended x, Extended& r) {
    Kind k = kind_of(x);
    if (k == Kind::unsupported || k == Kind::infinity) {
        r = invalid_operation();
        return true;
    }
    if (is_nan(k)) {
        r = quiet(x);
        return true;
    }
    if (is_denormal(x)) raise(denormal);
    if (k == Kind::finite && unpack(x).e >= 63) {
        r = x;
        return true;
    }
    return false;
}

Extended trig_result(const TrigArgument& a) {
    Extended r;
    if (trig_fast(a, r)) return r;
    return trig_wide(a);
}

}  // namespace

Extended sine(Extended x) {
    Extended r;
    if (trig_special(x, r)) return r;
    if (kind_of(x) == Kind::zero) return x;
    return trig_result(reduce_trig(x, false));
}

Extended cosine(Extended x) {
    Extended r;
    if (trig_special(x, r)) return r;
    if (kind_of(x) == Kind::zero) return Extended(1.0);
    return trig_result(reduce_trig(x, true));
}

}  // namespace calc::soft
