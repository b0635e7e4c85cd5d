// f2xm1's fast path: 2^x - 1 in 128-bit fixed point, by the series alone for small x and
// from the table of 2^(k/64) above.
#include <cstdint>

#include "x87/soft/exp2/bounds.h"
#include "x87/soft/exp2/paths.h"
#include "x87/soft/exp2/tables.h"

namespace calc::soft {
namespace {

using namespace exp2_detail;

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

}  // namespace

Approximation exp2_fast_approximation(const Unpacked& x) {
    return x.e <= -8 ? small_argument(x) : table_argument(x);
}

}  // namespace calc::soft
