// fpatan's wide path: the angle in 256-bit fixed point, for what the fast path leaves.
#include "x87/soft/atan/argument.h"
#include "x87/soft/atan/bounds.h"
#include "x87/soft/atan/tables.h"

namespace calc::soft {
namespace atan_detail {
namespace {

// arctan(d)/d (fast.cpp) in units of 2^-255 from w x 2^256 (within 3.1 units): 22 terms leave out
// less than 2^-269; a step adds a unit for its coefficient, three for its product and 1.6 for w's
// error: within 5.7 units.
constexpr int wide_terms = 22;
U256 atan_quotient(const U256& w) {
    U256 s = all_words(atan_odd_reciprocals[wide_terms - 1]);
    for (int k = wide_terms - 2; k >= 0; --k)
        s = all_words(atan_odd_reciprocals[k]) - multiply_high(w, s);
    return s;
}

// The angle from arctan q in units of 2^-254, as fast.cpp's in 2^-126.
WideApproximation angle_of(const Reduced& r, U256 angle, unsigned error) {
    if (r.swapped) angle = all_words(atan_half_pi) - angle, error += atan::reflection_bound;
    if (r.x_negative) angle = all_words(atan_pi) - angle, error += atan::reflection_bound;
    int s = 0;
    U256 m = normalized_wide(angle, s);
    return WideApproximation{r.negative, 1 - s, m, u128{error} << s};
}

}  // namespace

// The wide path: the same in 256 bits, q to 256 bits within a unit. q < 2^-6: the product
// within 9.2 units with p >= 2^253.99, as an angle within 1.1 units of 2^-254. q >= 2^-6: d
// within 5.1 units of 2^-256, arctan d within 5.6 units of 2^-255, the angle within 4.8 units
// of 2^-254. A 256-bit value this close decides every operand but those whose angle lies
// within about 2^-245 of a rounding boundary, which no search has met (by chance about one
// operand pair in 2^180); the small inexact quotients that come closest to boundaries are
// decided before by analysis. Undecided, the approximation's own rounding stands.
WideApproximation wide_angle(Reduced r) {
    U256 q = wide_quotient(r);  // x 2^(255 - e)
    if (r.e <= -7) {
        std::int32_t shift = -(r.e + 1);
        U256 fixed = shift >= 256 ? U256{0, 0} : shift_right(q, shift);  // q x 2^256
        U256 p = multiply_high(q, atan_quotient(multiply_high(fixed, fixed)));
        if (!r.swapped && !r.x_negative) {
            int s = 0;
            U256 m = normalized_wide(p, s);
            return WideApproximation{r.negative, r.e + 1 - s, m,
                                     u128{atan::wide_series_bound} << s};
        }
        return angle_of(r, -r.e >= 256 ? U256{0, 0} : shift_right(p, -r.e),
                        atan::wide_series_angle_bound);
    }
    WideAtanTableStep step = wide_table_step(r, q);
    if (step.j == 64)
        return angle_of(r, all_words(atan_of_sixty_fourths[64]), atan::constant_bound);
    U256 arctan_d = multiply_high(step.d, atan_quotient(multiply_high(step.d, step.d)));  // x 2^255
    return angle_of(r, all_words(atan_of_sixty_fourths[step.j]) + shift_right(arctan_d, 1),
                    atan::wide_table_bound);
}

}  // namespace atan_detail

WideApproximation atan_wide_approximation(Extended y, Extended x) {
    return atan_detail::wide_angle(atan_detail::reduce(y, x));
}

}  // namespace calc::soft
