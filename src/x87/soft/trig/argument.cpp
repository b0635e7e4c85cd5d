// The argument of fsin and fcos reduced exactly by the unit's 66-bit pi.
#include "x87/soft/trig/paths.h"
#include "x87/soft/trig/tables.h"

namespace calc::soft {

TrigArgument reduce_trig(Extended x, bool cosine) {
    Unpacked u = unpack(x);
    u.negative = false;
    std::uint64_t k = 0;
    bool r_negative = false;
    // Below 1/2 the operand is left as it is: |x| < p / 4 already.
    if (u.e >= -1) {
        const u128 big_p = trig::half_pi_units;
        u128 units = (u.m >> 64) << (u.e + 2);  // x * 2^65, exact: e + 2 <= 64
        // units / P from the reciprocal: at most 2^-63 + 1 below the true quotient, so one
        // correction at most.
        k = static_cast<std::uint64_t>(multiply_high(units, trig::half_pi_inverse) >> 64);
        u128 rest = units - u128{k} * big_p;
        while (rest >= big_p) {
            rest -= big_p;
            ++k;
        }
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
