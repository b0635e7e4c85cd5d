// The logarithm's wide path: the fast path's reduction and series in 256-bit fixed point,
// with 29 terms, for the operands whose rounding the fast path leaves open.
#include "x87/soft/log2/bounds.h"
#include "x87/soft/log2/paths.h"
#include "x87/soft/log2/tables.h"

namespace calc::soft::logarithm {
namespace {

constexpr int wide_terms = 29;

U256 negated(const U256& a) {
    return U256{0, 0} - a;
}

// Q(r) for r = +-u x 2^-256 (|r| <= 2^-8), in units of 2^-255: each step's entry rounded
// (half a unit), its product truncated (3 units), u's error (under 4 units of 2^-256)
// moving it by under 3, the error so far shrunk by 2^-8. The series left out is under
// u^29 x 1.46: 2^23.6 units for |r| <= 2^-8, under 1 for |r| < 2^-8.9. So Q lies within
// 2^24 units of the true value (8 units for |r| < 2^-8.9); bit 255 is set.
U256 series_of(const U256& u, bool r_negative) {
    U256 q = all_words(series[wide_terms - 1]);
    for (int n = wide_terms - 2; n >= 0; --n) {
        U256 t = multiply_high(u, q);
        U256 b = all_words(series[n]);
        q = r_negative ? b + t : b - t;
    }
    return q;
}

// The product by y of log2 X = (-1)^negative m 2^(e - 255) (bit 255 set, within `error`
// units of m's last bit).
WideApproximation times_y(const Unpacked& y, bool negative, std::int32_t e, const U256& m,
                          u128 error) {
    U256 p = multiply_high(U256{y.m, 0}, m);  // within error + 3 units, at least 2^254
    std::int32_t pe = y.e + e + 1;
    u128 p_error = error + log2::wide_product_bound;
    if ((p.high >> 127) == 0) {
        p = shift_left(p, 1);
        --pe;
        p_error *= 2;
    }
    return WideApproximation{y.negative != negative, pe, p, p_error};
}

WideApproximation near_one(const Unpacked& y, const Argument& x) {
    std::int32_t shift = -(x.r_e + 1);  // at least 7
    U256 r{x.r_m, 0};
    U256 u = shift >= 256 ? U256{0, 0} : shift_right(r, shift);  // under 1 unit low
    U256 q = series_of(u, x.r_negative);
    // r_m 2^128 Q / 2^256: within 2^24 + 3 units, at least 2^254.
    U256 m = multiply_high(r, q);
    std::int32_t e = x.r_e + 1;
    u128 error = log2::wide_near_one_bound;
    if ((m.high >> 127) == 0) {
        m = shift_left(m, 1);
        --e;
        error *= 2;
    }
    return times_y(y, x.r_negative, e, m, error);
}

WideApproximation reduced(const Unpacked& y, const Argument& x) {
    unsigned j = static_cast<unsigned>(x.M.high >> 119) & 0xFF;
    u128 c = reciprocal[j];
    // r = M c_j - 1 in units of 2^-263, computed modulo 2^256 (2^263 is 0 there, and
    // |r| x 2^263 < 2^254.1 fits the two's complement): under 2 units low, and 2^8 more
    // for a truncated M.
    U256 r =
        shift_left(multiply_full(x.M.high, c), 120) + shift_right(multiply_full(x.M.low, c), 8);
    bool r_negative = (r.high >> 127) != 0;
    U256 u = shift_right(r_negative ? negated(r) : r, 7);  // |r| x 2^256, under 4 units off
    // |r| Q(r) in units of 2^-255: under 3 + 3 + 2^-8.9 x 8 units off.
    U256 rq = multiply_high(u, series_of(u, r_negative));
    // The sum in units of 2^-236 (two's complement), each term truncated: within 3 units.
    U256 k = shift_left(U256{0, static_cast<u128>(x.k < 0 ? -x.k : x.k)}, 236);
    U256 t = shift_right(all_words(log2_of_inverse[j]), 20);
    U256 s = shift_right(rq, 19);
    U256 sum = (x.k < 0 ? negated(k) : k) + t + (r_negative ? negated(s) : s);
    bool negative = (sum.high >> 127) != 0;
    U256 magnitude = negative ? negated(sum) : sum;
    // |log2 X| > 2^-8.5: at most 28 leading zeros.
    int zeros = leading_zeros(magnitude);
    return times_y(y, negative, 19 - zeros, shift_left(magnitude, zeros),
                   u128{log2::wide_reduced_bound} << zeros);
}

}  // namespace

// Within 2^-224 of the result (the largest error above, 2^31 units of 2^-255) lies a
// rounding boundary of the 64-bit grid only where the true value's bits from the 66th to
// the 223rd are all alike, about one operand in 2^157: none is known, and there nothing is
// left to do but round what is known.
WideApproximation wide_approximation(const Unpacked& y, const Argument& x) {
    return x.near_one ? near_one(y, x) : reduced(y, x);
}

}  // namespace calc::soft::logarithm
