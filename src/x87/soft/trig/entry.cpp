// fsin and fcos. The hardware reduces the argument by its own 66-bit pi p: |x| = k p/2 + r
// exactly, |r| <= p/4, and the result is the sine or cosine of r as it is (not of x pi / p),
// by k mod 4, correctly rounded. Beyond 2^63 the hardware leaves the operand as it is (and
// sets C2).
//
// No result but those of x = 0 is exact or halfway between two representable values: r is
// then a dyadic rational, not zero (P = p / 2 in units of 2^-65 is odd and above 2^65, so it
// divides no x 2^65 of a 64-bit significand), and by Lindemann's theorem e^(i r) is
// transcendental for every algebraic r != 0, so sin r and cos r are too: never rational,
// so never on the 64-bit grid nor on a midpoint. So the rounding test always ends, given
// enough bits, and the tiny arguments' results lie strictly beside t or 1 (fast.cpp).
#include "x87/soft/trig/paths.h"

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

Decided special(Extended result) {
    return {result, Path::special};
}

}  // namespace

Decided sine_traced(Extended x, bool skip_fast) {
    Extended r;
    if (trig_special(x, r)) return special(r);
    if (kind_of(x) == Kind::zero) return {x, Path::exact};
    return trig_settled(reduce_trig(x, false), skip_fast);
}

Decided cosine_traced(Extended x, bool skip_fast) {
    Extended r;
    if (trig_special(x, r)) return special(r);
    if (kind_of(x) == Kind::zero) return {Extended(1.0), Path::exact};
    return trig_settled(reduce_trig(x, true), skip_fast);
}

Extended sine(Extended x) {
    return sine_traced(x).result;
}

Extended cosine(Extended x) {
    return cosine_traced(x).result;
}

}  // namespace calc::soft
