// fpatan: the angle of (x, y), arctan(y / x) in the quadrant the signs give, correctly
// rounded, in the unit's own fixed-point arithmetic.
//
// The angle is reduced to arctan q with q = |y|/|x| or |x|/|y|, whichever is at most 1:
// the angle is then arctan q, pi/2 - arctan q, pi - arctan q or pi/2 + arctan q. For
// q >= 1/64, arctan q = arctan(j/64) + arctan d with j = floor(64 q) and
// d = (q - j/64)/(1 + q j/64) in [0, 1/64); below, arctan q itself. Both go by the series of
// arctan(d)/d in d^2. A 128-bit approximation with a proven error bound decides the rounding
// (round_if_decided) of every random operand pair measured (10^7); a 256-bit one takes the
// rest: angles within about 2^-124 of a rounding boundary, nearly all of them small
// quotients lying that close to a short binary fraction, as quotients of significands made
// of long runs of ones and zeros can (0.013% of such patterned pairs). An exact quotient below
// 2^-33, or any other below 2^-66, needs neither: its arctangent rounds as a value just below it,
// or as the quotient itself.
#include <cstdint>

#include "x87/soft/atan/bounds.h"
#include "x87/soft/atan/divide.h"
#include "x87/soft/atan/paths.h"
#include "x87/soft/core/fixed.h"

namespace calc::soft {
namespace {

using atan_detail::divide_fraction;
using atan_detail::SignificandQuotient;

#include "x87/soft/atan/tables.inc"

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

// The same in units of 2^-255 from w x 2^256 (within 3.1 units): 22 terms leave out less
// than 2^-269; a step adds a unit for its coefficient, three for its product and 1.6 for
// w's error: within 5.7 units.
constexpr int wide_terms = 22;
U256 atan_quotient(const U256& w) {
    U256 s = all_words(atan_odd_reciprocals[wide_terms - 1]);
    for (int k = wide_terms - 2; k >= 0; --k)
        s = all_words(atan_odd_reciprocals[k]) - multiply_high(w, s);
    return s;
}

// The operands reduced: q = num/den <= 1 as a normalized quotient q = m x 2^(e - 127), and
// how the angle is made from arctan q.
struct Reduced {
    bool negative;    // y's sign: the angle's
    bool swapped;     // |y| > |x|: q = |x|/|y|, the angle pi/2 -+ arctan q
    bool x_negative;  // the angle's other side: pi - (pi/2 -) arctan q
    std::int32_t e;
    int shift;  // 1 when a < b: the quotient's digits were shifted once to normalize
    SignificandQuotient quotient;
    u128 m;  // the quotient normalized, floor(q 2^(127 - e)): at most a unit below
    bool exact() const { return quotient.remainder == 0; }
};

Reduced reduce(Extended y, Extended x) {
    Unpacked uy = unpack(y);
    Unpacked ux = unpack(x);
    bool swapped = uy.e > ux.e || (uy.e == ux.e && uy.m > ux.m);
    const Unpacked& num = swapped ? ux : uy;
    const Unpacked& den = swapped ? uy : ux;
    SignificandQuotient quotient(static_cast<std::uint64_t>(num.m >> 64),
                                 static_cast<std::uint64_t>(den.m >> 64));
    int shift = (quotient.digits >> 127) != 0 ? 0 : 1;
    return Reduced{uy.negative,
                   swapped,
                   ux.negative,
                   num.e - den.e - shift,
                   shift,
                   quotient,
                   quotient.digits << shift};
}

// The angle from arctan q in units of 2^-126 (within `error` units): pi/2 - and pi - as the
// octant and quadrant say, each constant a unit more. The angle is at least
// arctan 2^-6 > 2^-6.01 or pi/4, so at most seven shifts normalize it.
Approximation angle_of(const Reduced& r, u128 angle, unsigned error) {
    if (r.swapped) angle = high_words(atan_half_pi) - angle, error += atan::reflection_bound;
    if (r.x_negative) angle = high_words(atan_pi) - angle, error += atan::reflection_bound;
    Unpacked n = normalized(r.negative, 1, angle);
    return Approximation{r.negative, n.e, n.m, u128{error} << (1 - n.e)};
}

WideApproximation angle_of(const Reduced& r, U256 angle, unsigned error) {
    if (r.swapped) angle = all_words(atan_half_pi) - angle, error += atan::reflection_bound;
    if (r.x_negative) angle = all_words(atan_pi) - angle, error += atan::reflection_bound;
    int s = 0;
    U256 m = normalized_wide(angle, s);
    return WideApproximation{r.negative, 1 - s, m, u128{error} << s};
}

// q >= 2^-6: j = floor(64 q) and d = (q - j/64)/(1 + q j/64) x 2^128 (d only for j < 64),
// within atan::table_step_bound units.
AtanTableStep table_step(const Reduced& r) {
    u128 q = r.m >> -r.e;  // q x 2^127
    auto j = static_cast<unsigned>(q >> 121);
    if (j == 64) return {j, 0};
    u128 numerator = q - (u128{j} << 121);
    u128 denominator = (u128{1} << 127) + (q >> 6) * j + (((q & 63) * j) >> 6);
    return {j, divide_fraction(numerator, denominator)};
}

// q to 256 bits, q x 2^(255 - e) within a unit (the quotient's next digits taken).
U256 wide_quotient(Reduced& r) {
    return shift_left(U256{r.quotient.digits, r.quotient.next()}, r.shift);
}

// The same in 256 bits from that quotient: d x 2^256 within atan::wide_table_step_bound
// units.
WideAtanTableStep wide_table_step(const Reduced& r, const U256& q) {
    U256 fixed = shift_right(q, -r.e);  // q x 2^255
    auto j = static_cast<unsigned>(fixed.high >> 121);
    if (j == 64) return {j, U256{0, 0}};
    U256 numerator = fixed - U256{u128{j} << 121, 0};
    // floor(q j/64 x 2^255): q/64 times j, and the bits shifted out times j.
    U256 scaled = shift_right(fixed, 6);
    U256 low = multiply_full(scaled.low, j);
    U256 product = U256{scaled.high * j + low.high, low.low} + U256{0, ((fixed.low & 63) * j) >> 6};
    U256 denominator = U256{u128{1} << 127, 0} + product;
    return {j, divide_fraction(numerator, denominator)};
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

// The angles of zeros and infinities: multiples of pi/4, inexact as every other angle.
Extended special_angle(bool negative, bool swapped, bool x_negative, bool diagonal) {
    Reduced r{negative, swapped, x_negative, 0, 0, SignificandQuotient(1, 1), 0};
    Approximation a =
        angle_of(r, diagonal ? high_words(atan_of_sixty_fourths[64]) : 0, atan::constant_bound);
    Extended result;
    if (!round_if_decided(a, result))
        result = round_to_extended(Unpacked{a.negative, a.e, a.m});  // never: no constant is close
    return result;
}

}  // namespace

Approximation atan_fast_approximation(Extended y, Extended x) {
    return fast_angle(reduce(y, x));
}

WideApproximation atan_wide_approximation(Extended y, Extended x) {
    return wide_angle(reduce(y, x));
}

bool atan_table_step(Extended y, Extended x, AtanTableStep& fast, WideAtanTableStep& wide) {
    Reduced r = reduce(y, x);
    if (r.e <= -7) return false;
    fast = table_step(r);
    wide = wide_table_step(r, wide_quotient(r));
    return fast.j < 64;
}

Decided partial_arctangent_traced(Extended y, Extended x, bool skip_fast) {
    Kind ky = kind_of(y);
    Kind kx = kind_of(x);
    if (ky == Kind::unsupported || kx == Kind::unsupported)
        return {invalid_operation(), Path::special};
    if (is_nan(ky) || is_nan(kx)) return {propagate(x, y), Path::special};
    if (is_denormal(x) || is_denormal(y)) raise(denormal);
    bool y_negative = sign_of(y);
    bool x_negative = sign_of(x);
    // Exact zeros: a zero y beside a positive x, a finite y beside +infinity.
    if (ky == Kind::zero && !x_negative) return {y, Path::special};
    if (ky == Kind::finite && kx == Kind::infinity && !x_negative)
        return {zero(y_negative), Path::special};
    if (ky == Kind::zero || kx == Kind::infinity || ky == Kind::infinity || kx == Kind::zero) {
        // +-pi for a zero y or a finite one beside -infinity; +-pi/2 for an infinite y beside a
        // finite x or any y beside a zero x; the diagonals for two infinities.
        bool swapped = ky != Kind::zero &&
                       (kx == Kind::zero || (ky == Kind::infinity && kx != Kind::infinity));
        bool diagonal = ky == Kind::infinity && kx == Kind::infinity;
        return {special_angle(y_negative, swapped, x_negative && !swapped, diagonal),
                Path::special};
    }
    Reduced r = reduce(y, x);
    if (!r.swapped && !r.x_negative) {
        // arctan q lies below q by less than q^3/3. An exact q below 2^-33 is a 64-bit
        // value, and arctan q lies strictly between it and the next 65-bit value below
        // (q^3/3 < 2^-67 q): it rounds as any value there does, as m - 1 does.
        if (r.exact() && r.e <= -34)
            return {round_to_extended(normalized(r.negative, r.e, r.m - 1)), Path::exact};
        // An inexact q = a/b (64-bit a and b) lies at least 1/(a b) > 2^-129 of itself from
        // every 65-bit value; below 2^-66, arctan q lies within q^2/3 < 2^-133 of itself
        // below q, so no such value separates the two: arctan q rounds as q does, as the
        // quotient's digits with a sticky bit for the remainder do.
        if (!r.exact() && r.e <= -67)
            return {round_to_extended(normalized(r.negative, r.e, r.m | 1)), Path::tiny};
    }
    return fast_then_wide([&] { return fast_angle(r); }, [&] { return wide_angle(r); }, skip_fast);
}

Extended partial_arctangent(Extended y, Extended x) {
    return partial_arctangent_traced(y, x).result;
}

}  // namespace calc::soft
