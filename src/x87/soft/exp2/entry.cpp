// f2xm1: 2^x - 1 for -1 <= x <= 1, correctly rounded, in the unit's own fixed-point
// arithmetic. A 128-bit approximation with a proven error bound decides the rounding
// (round_if_decided) of all operands but those whose 2^x - 1 lies within about 2^-115 of a
// rounding boundary (none of 2 x 10^7 random and patterned ones); those take a 256-bit one.
//
// Outside [-1, 1] the x87 of this machine leaves the operand as it is and raises only the
// precision exception (measured over both signs and exponents up to the largest finite
// value); the twin does the same.
#include <cstdint>

#include "x87/soft/exp2/bounds.h"
#include "x87/soft/exp2/paths.h"

namespace calc::soft {
namespace {

#include "x87/soft/exp2/tables.inc"

// The fast path's series: (e^t - 1)/t for |t| <= 0.00542 (t = +-T x 2^-128, T at most one unit
// below |t| x 2^128 and never above it), in units of 2^-127. Thirteen terms leave out less
// than 2^-134; each Horner step adds at most a unit for its coefficient, a unit for its
// truncated product and a unit for T's error, and shrinks what came before by |t|: the
// result lies within 3.1 units of the true value.
constexpr int fast_terms = 13;
u128 expm1_quotient(u128 t, bool negative) {
    u128 s = high_words(exp2_reciprocal_factorials[fast_terms - 1]);
    for (int n = fast_terms - 1; n >= 1; --n) {
        u128 c = high_words(exp2_reciprocal_factorials[n - 1]);
        u128 p = multiply_high(t, s);
        s = negative ? c - p : c + p;
    }
    return s;
}

// The wide path's series: the same for |t| < ln 2 with t and the result in units of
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

// |x| < 2^-7 (e <= -8): 2^x - 1 = t (e^t - 1)/t with t = x ln 2, kept in floating form so the
// small results keep their digits. tf = floor(m x ln 2), at most two units below m ln 2 and
// at least 2^126.4; the series within 3.1 units of 2^-127; the product r is then within
// 1.01 + 0.694 x 3.1 + 1 < 4.2 units, with r >= 2^125.39: at most two shifts to normalize.
Approximation small_argument(const Unpacked& x) {
    u128 tf = multiply_high(x.m, high_words(exp2_ln_2));
    std::int32_t shift = -(x.e + 1);  // t x 2^128 = tf x 2^(e + 1)
    u128 t = shift >= 128 ? 0 : tf >> shift;
    u128 r = multiply_high(tf, expm1_quotient(t, x.negative));
    Unpacked v = normalized(x.negative, x.e + 1, r);
    return Approximation{v.negative, v.e, v.m, u128{exp2::small_bound} << (x.e + 1 - v.e)};
}

// 2^-7 <= |x| < 1: x = k/64 + r with k = round(64 x), |r| <= 1/128, and
// 2^x - 1 = (2^(k/64) - 1) + 2^(k/64) (2^r - 1), in units of 2^-126. x is exact there (its
// lowest bit is 2^-70 or above). The table's power lies within a unit; 2^r - 1 from the
// series within 1.54 units of 2^-127; their product within 2.55 units: v within 3.55 units,
// and |v| >= (1 - 2^(-1/128)) 2^126 > 2^118.4, at most nine shifts to normalize.
Approximation table_argument(const Unpacked& x) {
    auto [k, r] = exp2_table_reduction(x);
    bool r_negative = r < 0;
    u128 t = multiply_high(static_cast<u128>(r_negative ? -r : r) << 4, high_words(exp2_ln_2));
    u128 p = multiply_high(t, expm1_quotient(t, r_negative));  // |2^r - 1| x 2^127
    u128 power = high_words(exp2_powers[k + 64]);              // up to 2^127: unsigned from here on
    u128 product = multiply_high(power, p << 1);
    // |v| < 2^126, so the sum taken modulo 2^128 holds v in two's complement.
    u128 v = power - (u128{1} << 126) + (r_negative ? -product : product);
    bool negative = (v >> 127) != 0;
    Unpacked n = normalized(negative, 1, negative ? -v : v);
    return Approximation{negative, n.e, n.m, u128{exp2::table_bound} << (1 - n.e)};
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

Exp2TableReduction exp2_table_reduction(const Unpacked& x) {
    auto magnitude = static_cast<__int128>(x.m >> (3 - x.e));  // |x| x 2^124
    __int128 fixed = x.negative ? -magnitude : magnitude;
    __int128 k = (fixed + (__int128{1} << 117)) >> 118;
    return {static_cast<int>(k), fixed - k * (__int128{1} << 118)};
}

Approximation exp2_fast_approximation(const Unpacked& x) {
    return x.e <= -8 ? small_argument(x) : table_argument(x);
}

WideApproximation exp2_wide_approximation(const Unpacked& x) {
    return wide_argument(x);
}

Decided exp2_minus_1_traced(Extended x, bool skip_fast) {
    Kind k = kind_of(x);
    if (k == Kind::unsupported) return {invalid_operation(), Path::special};
    if (is_nan(k)) return {quiet(x), Path::special};
    if (k == Kind::zero) return {x, Path::special};
    if (k == Kind::infinity) return {sign_of(x) ? Extended(-1.0) : x, Path::special};
    if (is_denormal(x)) raise(denormal);
    Unpacked u = unpack(x);
    if (u.e >= 0) {
        // The rational results: 2^1 - 1 and 2^-1 - 1, which the x87 still calls inexact.
        if (u.e == 0 && u.m == u128{1} << 127) {
            raise(precision);
            return {Extended(u.negative ? -0.5 : 1.0), Path::exact};
        }
        raise(precision);
        return {x, Path::special};
    }
    return fast_then_wide([&] { return exp2_fast_approximation(u); },
                          [&] { return exp2_wide_approximation(u); }, skip_fast);
}

Extended exp2_minus_1(Extended x) {
    return exp2_minus_1_traced(x).result;
}

}  // namespace calc::soft
