// f2xm1's wide path: 2^x - 1 in 256-bit fixed point, for what the fast path leaves.
#include <cstdint>

#include "x87/soft/exp2/bounds.h"
#include "x87/soft/exp2/paths.h"
#include "x87/soft/exp2/tables.h"

namespace calc::soft {
namespace {

using namespace exp2_detail;

// The wide path's series: (e^t - 1)/t (fast.cpp) for |t| < ln 2 with t and the result in units of
// 2^-256 and 2^-255. Fifty-four terms leave out less than 2^-280. A step adds at most a unit
// for its coefficient, three for the truncated 256-bit product, 3.7 for T's error (five
// units, times s < 0.73); what came before shrinks by |t| < 0.694: within 25 units.
constexpr int wide_terms = 54;
U256 expm1_quotient(const U256& t, bool negative) {
    U256 s = all_words(exp2_reciprocal_factorials[wide_terms - 1]);
    for (int n = wide_terms - 1; n >= 1; --n) {
        U256 c = all_words(exp2_reciprocal_factorials[n - 1]);
        U256 p = multiply_high(t, s);
        s = negative ? c - p : c + p;
    }
    return s;
}

// Every |x| < 1 in 256 bits: t = x ln 2 (tf within four units of |x| ln 2 x 2^(255 - e)),
// the series within 25 units, their product r within 2.9 + 0.694 x 25 + 3 < 24 units with
// r >= 2^252.9: taken as 32 units, at most three shifts, 256 units. A 256-bit value this
// close decides every operand but those whose 2^x - 1 lies within 2^-246 of a rounding boundary,
// which no search has met: such closeness falls to about one operand in 2^180 by chance, and for
// |x| < 2^-140 it cannot happen at all (x ln 2 stays at least 2^-137 of itself away from every
// boundary, by the continued fraction of ln 2, the tests' table maker shows). Undecided,
// the approximation's own rounding stands.
WideApproximation wide_argument(const Unpacked& x) {
    U256 tf = multiply_high(U256{x.m, 0}, all_words(exp2_ln_2));
    std::int32_t shift = -(x.e + 1);  // t x 2^256 = tf x 2^(e + 1)
    U256 t = shift >= 256 ? U256{0, 0} : shift_right(tf, shift);
    U256 r = multiply_high(tf, expm1_quotient(t, x.negative));
    int s = 0;
    U256 m = normalized_wide(r, s);
    return WideApproximation{x.negative, x.e + 1 - s, m, u128{exp2::wide_bound} << s};
}

}  // namespace

WideApproximation exp2_wide_approximation(const Unpacked& x) {
    return wide_argument(x);
}

}  // namespace calc::soft
