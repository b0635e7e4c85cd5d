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
#include "x87/soft/atan/argument.h"
#include "x87/soft/atan/bounds.h"
#include "x87/soft/atan/tables.h"

namespace calc::soft {
namespace {

using atan_detail::Reduced;
using atan_detail::SignificandQuotient;

// The angles of zeros and infinities: multiples of pi/4, inexact as every other angle.
Extended special_angle(bool negative, bool swapped, bool x_negative, bool diagonal) {
    Reduced r{negative, swapped, x_negative, 0, 0, SignificandQuotient(1, 1), 0};
    Approximation a = atan_detail::angle_of(
        r, diagonal ? high_words(atan_detail::atan_of_sixty_fourths[64]) : 0, atan::constant_bound);
    Extended result;
    if (!round_if_decided(a, result))
        result = round_to_extended(Unpacked{a.negative, a.e, a.m});  // never: no constant is close
    return result;
}

}  // namespace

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
    Reduced r = atan_detail::reduce(y, x);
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
    return fast_then_wide([&] { return atan_detail::fast_angle(r); },
                          [&] { return atan_detail::wide_angle(r); }, skip_fast);
}

Extended partial_arctangent(Extended y, Extended x) {
    return partial_arctangent_traced(y, x).result;
}

}  // namespace calc::soft
