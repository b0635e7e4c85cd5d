// fpatan's fast path: the angle in 128-bit fixed point.
#include "x87/soft/atan/argument.h"
#include "x87/soft/atan/bounds.h"
#include "x87/soft/atan/tables.h"

namespace calc::soft {
namespace atan_detail {
namespace {

// arctan(d)/d for d < 2^-6 from w = d^2 (w x 2^128 at most 1.2 units below the true value),
// in units of 2^-127. Eleven terms leave out less than 2^-136; a Horner step adds a unit for
// its coefficient, one for its truncated product and 0.6 for w's error, and shrinks what came
// before by w <= 2^-12: within 2.6 units.
constexpr int fast_terms = 11;
u128 atan_quotient(u128 w) {
    u128 s = high_words(atan_odd_reciprocals[fast_terms - 1]);
    for (int k = fast_terms - 2; k >= 0; --k)
        s = high_words(atan_odd_reciprocals[k]) - multiply_high(w, s);
    return s;
}

}  // namespace

// The angle from arctan q in units of 2^-126 (within `error` units): pi/2 - and pi - as the
// octant and quadrant say, each constant a unit more. The angle is at least
// arctan 2^-6 > 2^-6.01 or pi/4, so at most seven shifts normalize it.
Approximation angle_of(const Reduced& r, u128 angle, unsigned error) {
    if (r.swapped) angle = high_words(atan_half_pi) - angle, error += atan::reflection_bound;
    if (r.x_negative) angle = high_words(atan_pi) - angle, error += atan::reflection_bound;
    Unpacked n = normalized(r.negative, 1, angle);
    return Approximation{r.negative, n.e, n.m, u128{error} << (1 - n.e)};
}

// The fast path. q < 2^-6: arctan q = q (arctan q)/q, the product p within 4.1 units with
// p >= 2^125.99 (two shifts at most); as a fixed-point angle within 1.04 units of 2^-126.
// q >= 2^-6: q x 2^127 within two units; q j/64 within three; d within 5.1 units of 2^-128;
// arctan d within 3.6 units of 2^-127; with the table's arctan(j/64) within 3.8 units of 2^-126.
Approximation fast_angle(const Reduced& r) {
    if (r.e <= -7) {
        std::int32_t shift = -(r.e + 1);  // q x 2^128 = m x 2^(e + 1)
        u128 fixed = shift >= 128 ? 0 : r.m >> shift;
        u128 p = multiply_high(r.m, atan_quotient(multiply_high(fixed, fixed)));
        if (!r.swapped && !r.x_negative) {
            Unpacked n = normalized(r.negative, r.e + 1, p);
            return Approximation{r.negative, n.e, n.m, u128{atan::series_bound} << (r.e + 1 - n.e)};
        }
        return angle_of(r, -r.e >= 128 ? 0 : p >> -r.e, atan::series_angle_bound);
    }
    AtanTableStep step = table_step(r);
    if (step.j == 64)  // q = 1
        return angle_of(r, high_words(atan_of_sixty_fourths[64]), atan::constant_bound);
    u128 arctan_d = multiply_high(step.d, atan_quotient(multiply_high(step.d, step.d)));  // x 2^127
    return angle_of(r, high_words(atan_of_sixty_fourths[step.j]) + (arctan_d >> 1),
                    atan::table_bound);
}

}  // namespace atan_detail

Approximation atan_fast_approximation(Extended y, Extended x) {
    return atan_detail::fast_angle(atan_detail::reduce(y, x));
}

}  // namespace calc::soft
