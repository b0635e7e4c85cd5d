// The argument of fsin and fcos reduced exactly by the unit's 66-bit pi.
#include "x87/soft/trig_paths.h"

namespace calc::soft {

Unpacked reduction_pi();

namespace {

// P = p / 2 in units of 2^-65: p's 66 significant bits as an integer (odd; 2^65 < P < 2^66).
u128 half_pi_units() {
    Unpacked p = reduction_pi();
    return p.m >> 62;
}

}  // namespace

TrigArgument reduce_trig(Extended x, bool cosine) {
    Unpacked u = unpack(x);
    u.negative = false;
    std::uint64_t k = 0;
    bool r_negative = false;
    // Below 1/2 the operand is left as it is: |x| < p / 4 already.
    if (u.e >= -1) {
        u128 big_p = half_pi_units();
        u128 units = (u.m >> 64) << (u.e + 2);  // x * 2^65, exact: e + 2 <= 64
        u128 quotient = units / big_p;
        u128 rest = units - quotient * big_p;
        k = static_cast<std::uint64_t>(quotient);
        // The nearest multiple; P is odd, so the rest is never exactly P / 2. Nor is it zero:
        // P, odd and above 2^64, divides no x * 2^65 of a 64-bit significand.
        if (2 * rest > big_p) {
            ++k;
            rest = big_p - rest;
            r_negative = true;
        }
        u = normalized(false, 62, rest);  // rest x 2^-65
    }
    // sin(k pi/2 + s t) and cos(k pi/2 + s t) for the sign s of r, by the quadrant k mod 4.
    bool odd = (k & 1) != 0;
    bool upper = (k & 2) != 0;
    TrigArgument a{u, cosine != odd, false};
    if (!cosine) {
        // sin: s sin t, cos t, -s sin t, -cos t.
        a.negative = upper != (!odd && r_negative);
        a.negative = a.negative != sign_of(x);
    } else {
        // cos: cos t, -s sin t, -cos t, s sin t.
        a.negative = (odd != upper) != (odd && r_negative);
    }
    return a;
}

}  // namespace calc::soft
