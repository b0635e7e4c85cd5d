// Finds hard cases of fyl2x and fyl2xp1 for the committed table (tests/x87/soft/log2/cases.inc):
// for a chosen x and exponent of y, the continued fraction of the logarithm, scaled to the
// 65-bit grid of the result, gives the significand Y whose product with it lies closest to
// a rounding boundary (a 64-bit value or a midpoint). Prints one row per x with Y, MPFR's
// correctly rounded result and flags, and how far from the boundary the product lies.
// Run by hand: make_log2_cases.
#include <gmp.h>
#include <mpfr.h>

#include <cstdint>
#include <cstdio>

#include "x87/soft/log2/reference.h"
#include "x87/soft/log2/traced.h"
#include "x87/soft/path_name.h"

namespace {

using calc::test::Bits;

// Working precision of the logarithm, of beta and of the continued fraction. A product Y beta
// stays below 2^65, so about 535 of these bits remain after the point to measure a tiny distance
// to an integer.
constexpr mpfr_prec_t bits = 600;

// One search to run. It holds no significand for y, since that is what find looks for; y_field and
// y_negative only place the result in range and give it a sign.
struct Case {
    bool one_plus;
    Bits x;
    int y_field;  // y's biased exponent
    bool y_negative;
};

// |log2 x| or |log2(1 + x)|, at 600 bits (no x here is near enough to a power of two to
// need more).
void logarithm_of(mpfr_ptr l, const Case& c) {
    // The 64-bit significand of x fits in 300 bits with room to spare, so the precision of v does
    // not limit the logarithm.
    mpfr_t v;
    mpfr_init2(v, 300);
    calc::test::set_extended(v, c.x);
    if (c.one_plus) {
        // Taken from x directly, because 1 + x need not fit in v: for the row with x near 2^-1023
        // the sum would need more than a thousand bits. This is the natural logarithm, hence the
        // division by ln 2 below.
        mpfr_log1p(l, v, MPFR_RNDN);
        mpfr_t ln2;
        mpfr_init2(ln2, bits);
        mpfr_const_log2(ln2, MPFR_RNDN);
        mpfr_div(l, l, ln2, MPFR_RNDN);
        mpfr_clear(ln2);
    } else {
        mpfr_log2(l, v, MPFR_RNDN);
    }
    // The sign plays no part in how close a product comes to a boundary, and the search needs a
    // positive beta.
    mpfr_abs(l, l, MPFR_RNDN);
    mpfr_clear(v);
}

// The Y in [2^63, 2^65/beta) with Y beta closest to an integer, from the convergents of
// beta (in [2, 4)): a multiple of the largest denominator that fits. Sets the distance.
std::uint64_t closest(mpfr_srcptr beta, double& distance, bool& odd) {
    // Here a is the current complete quotient of beta, whose floor is the next partial quotient; t
    // and f hold a product and its nearest integer.
    mpfr_t a, f, t, limit;
    mpfr_inits2(bits, a, f, t, limit, static_cast<mpfr_ptr>(nullptr));
    mpfr_set(a, beta, MPFR_RNDN);
    mpfr_ui_div(limit, 1, beta, MPFR_RNDN);
    // From this Y on, the product would reach 2^65 and need a coarser grid. As beta is at least 2,
    // the limit is at most 2^64, so a Y below it fits in 64 bits.
    mpfr_mul_2si(limit, limit, 65, MPFR_RNDN);  // 2^65 / beta
    mpz_t p0, q0, p1, q1, ai, tmp, best_y, y, n;
    mpz_inits(p0, q0, p1, q1, ai, tmp, best_y, y, n, nullptr);
    mpz_set_ui(p0, 1);
    mpz_set_ui(q0, 0);
    mpz_set_ui(p1, 0);
    mpz_set_ui(q1, 1);
    // A distance to the nearest integer is at most 1/2, so the first candidate that fits is taken.
    double best = 1;
    for (int i = 0; i < 80; ++i) {
        mpfr_get_z(ai, a, MPFR_RNDD);
        mpz_mul(tmp, ai, p0);
        mpz_add(tmp, tmp, p1);
        mpz_set(p1, p0);
        mpz_set(p0, tmp);
        // The same recurrence for the denominators: q0 is the newest and q1 the one before. From
        // the seeds 0 and 1 the first pass gives q0 = 1, so Y = 2^63, which is below the limit
        // whenever beta is below 4.
        mpz_mul(tmp, ai, q0);
        mpz_add(tmp, tmp, q1);
        mpz_set(q1, q0);
        mpz_set(q0, tmp);
        // The denominators do not shrink, and one of 65 bits or more has no multiple below the
        // limit.
        if (mpz_sizeinbase(q0, 2) > 64) break;
        // Y = ceil(2^63 / q) q.
        mpz_set_ui(y, 1);
        mpz_mul_2exp(y, y, 63);
        // Multiplying a denominator by m also multiplies its error by m, so the smallest multiple
        // that reaches 2^63 is the one to try. For q = 3 that is 2^63 + 1.
        mpz_cdiv_q(y, y, q0);
        mpz_mul(y, y, q0);
        mpfr_set_z(t, y, MPFR_RNDN);
        if (mpfr_cmp(t, limit) < 0) {
            mpfr_mul(t, t, beta, MPFR_RNDN);
            mpfr_round(f, t);
            mpfr_get_z(n, f, MPFR_RNDN);
            // Nearly all leading bits cancel here; the spare precision keeps the difference
            // meaningful.
            mpfr_sub(t, t, f, MPFR_RNDN);
            double d = mpfr_get_d(t, MPFR_RNDN);
            if (d < 0) d = -d;
            if (d < best) {
                best = d;
                mpz_set(best_y, y);
                // The nearest integer n counts half units of the 64-bit result, so an odd n is a
                // midpoint and an even one a representable value.
                odd = mpz_odd_p(n) != 0;
            }
        }
        mpfr_frac(f, a, MPFR_RNDN);
        // A zero fraction means that the expansion has ended, and the next step would divide by
        // zero.
        if (mpfr_zero_p(f)) break;
        mpfr_ui_div(a, 1, f, MPFR_RNDN);
    }
    distance = best;
    std::uint64_t out = mpz_sgn(best_y) != 0 ? mpz_get_ui(best_y) : 0;
    mpz_clears(p0, q0, p1, q1, ai, tmp, best_y, y, n, nullptr);
    mpfr_clears(a, f, t, limit, static_cast<mpfr_ptr>(nullptr));
    return out;
}

// Prints one initializer: the form, y, x, the expected result, flags, path and text. The text goes
// between quotes unescaped, so it must hold no quote or backslash. Both operands have the same
// type, so the compiler would not notice y and x swapped.
void print_row(Bits y, Bits x, bool one_plus, const char* what) {
    calc::test::Expected want = calc::test::reference_log2(y, x, one_plus);
    std::printf(
        "{%s, {0x%04X, 0x%016llX}, {0x%04X, 0x%016llX}, {0x%04X, 0x%016llX}, 0x%02X, "
        "Path::%s, \"%s\"},\n",
        one_plus ? "true" : "false", y.sign_exponent,
        static_cast<unsigned long long>(y.significand), x.sign_exponent,
        static_cast<unsigned long long>(x.significand), want.result.sign_exponent,
        static_cast<unsigned long long>(want.result.significand), want.flags,
        calc::test::name(calc::test::path_of(y, x, one_plus)), what);
    calc::unit::clear_exceptions();
}

// Scales the logarithm into [2, 4), lets closest choose the significand and prints the row. The
// logarithm must not be zero, since a zero has no exponent to scale by.
void find(const Case& c, const char* what) {
    mpfr_t l, beta;
    mpfr_inits2(bits, l, beta, static_cast<mpfr_ptr>(nullptr));
    logarithm_of(l, c);
    // MPFR puts the significand in [1/2, 1), one binary place below the convention used here. For
    // x = 10 the logarithm is 3.32, its MPFR exponent 2, e = 1 and beta = 3.32; for x = 0.7 it is
    // 0.515, e = -1 and beta = 2.06.
    long e = mpfr_get_exp(l) - 1;  // |L| in [2^e, 2^(e+1))
    mpfr_mul_2si(beta, l, 1 - e, MPFR_RNDN);
    double distance = 0;
    bool odd = false;
    std::uint64_t significand = closest(beta, distance, odd);
    // The significand has its top bit set, so y_field must be a normal exponent, from 1 to 0x7FFE.
    Bits y{static_cast<std::uint16_t>((c.y_negative ? 0x8000 : 0) | c.y_field), significand};
    char text[200];
    std::snprintf(text, sizeof text, "%s: %.2g of the grid's spacing from a %s", what, distance,
                  odd ? "midpoint" : "representable value");
    print_row(y, c.x, c.one_plus, text);
    mpfr_clears(l, beta, static_cast<mpfr_ptr>(nullptr));
}

// A row with both operands given, for cases where y itself makes the point and no search is
// needed.
struct Row {
    bool one_plus;
    Bits y;
    Bits x;
    const char* what;
};

// In the first row 3 x 0x8000000000000003 = 0x18000000000000009, an odd 65-bit number and so a
// midpoint, which goes down to the even 0xC000000000000004. In the second the last digit is 3, and
// the tie goes up to 0xC000000000000002. The texts only describe: the printed results come from
// reference_log2.
const Row rows[] = {
    {false,
     {0x3FFF, 0x8000000000000003},
     {0x4002, 0x8000000000000000},
     "y log2 8 = 3y, a midpoint: to even, below"},
    {false,
     {0x3FFF, 0x8000000000000001},
     {0x4002, 0x8000000000000000},
     "y log2 8 = 3y, a midpoint: to even, above"},
    {false,
     {0x3FFF, 0xC000000000000000},
     {0x0000, 0x0000000000000001},
     "log2 of the smallest denormal, exactly -16445"},
    {false,
     {0x0000, 0x0000000000000003},
     {0x3FFE, 0x8000000000000000},
     "a denormal y times log2 0.5: exact, yet underflowing"},
    {true,
     {0x3FFF, 0x8000000000000003},
     {0x4001, 0xE000000000000000},
     "y log2(1 + 7) = 3y, a midpoint: to even"},
    {true, {0x3FFF, 0xA000000000000000}, {0x3FFF, 0x8000000000000000}, "y log2(1 + 1) = y"},
    {true, {0x3FFF, 0x8000000000000000}, {0xBFFE, 0xC000000000000000}, "log2(1 - 0.75) = -2"},
    {true, {0x3FFF, 0x8000000000000000}, {0x403E, 0xFFFFFFFFFFFFFFFF}, "log2(1 + (2^64 - 1)) = 64"},
    {true,
     {0x3FFF, 0x8000000000000000},
     {0xBFFE, 0xFFFFFFFFFFFFFFFF},
     "log2(1 - (1 - 2^-64)) = -64"},
    {true,
     {0x3FFF, 0x8000000000000003},
     {0x405F, 0x8000000000000000},
     "y log2(1 + 2^96): just above the midpoint 96y, so up"},
    {true,
     {0xBFFF, 0x8000000000000003},
     {0x40BF, 0x8000000000000000},
     "-y log2(1 + 2^192): just beyond the midpoint -192y, so away from zero"},
    {true,
     {0x3FFF, 0x8000000000000003},
     {0x42FF, 0x8000000000000000},
     "y log2(1 + 2^768): the 1 far below the 256 bits"},
    {true,
     {0x3FFF, 0x8000000000000000},
     {0x404F, 0x8000000000000000},
     "log2(1 + 2^80): 80 and a sticky bit"},
    {true,
     {0x3FFF, 0x8000000000000000},
     {0x404E, 0x8000000000000000},
     "log2(1 + 2^79): the approximations still see the 1"},
    {true,
     {0x7FFE, 0xFFFFFFFFFFFFFFFF},
     {0x7FFE, 0x8000000000000000},
     "the largest y times log2(1 + 2^16383): overflow"},
    {true,
     {0x0000, 0x0000000000000001},
     {0x4FFF, 0x8000000000000000},
     "the smallest denormal times log2(1 + 2^4096): 4096 and a sticky bit, denormal"},
    {false,
     {0x7FFE, 0xFFFFFFFFFFFFFFFF},
     {0x4002, 0xA000000000000000},
     "the largest y times log2 10: overflow"},
    {false,
     {0x0000, 0x0000000000000001},
     {0x4000, 0xC000000000000000},
     "the smallest denormal times log2 3: rounded up to twice it"},
    {false,
     {0x0000, 0x0000000000000001},
     {0x3FFF, 0x8000000000000001},
     "the smallest denormal times log2(1 + 2^-63): to zero"},
    {true,
     {0x0000, 0x0000000000000001},
     {0x0000, 0x0000000000000001},
     "the smallest denormal times log2(1 + the smallest denormal): to zero"},
    {true,
     {0x3FFF, 0x8000000000000000},
     {0x0000, 0x0000000000000001},
     "log2(1 + the smallest denormal): a denormal"},
    {true,
     {0x7FFE, 0xFFFFFFFFFFFFFFFF},
     {0x0000, 0x0000000000000001},
     "the largest y times log2(1 + the smallest denormal)"},
    {false,
     {0x3FFF, 0x8000000000000000},
     {0x3FFF, 0x8000000000000001},
     "log2(1 + 2^-63): the smallest fyl2x result near one"},
    {false,
     {0x3FFF, 0x8000000000000000},
     {0x3FFE, 0xFFFFFFFFFFFFFFFF},
     "log2(1 - 2^-64): the largest below one"},
    {false,
     {0x3FFF, 0x8000000000000000},
     {0x7FFE, 0xFFFFFFFFFFFFFFFF},
     "log2 of the largest finite x"},
    // Results beside the smallest normal, from the large run: the x87 raises the same flags.
    {false,
     {0x8015, 0xD4F748D2208D3639},
     {0x3FFE, 0xFFFFF955954E964B},
     "rounds up to the smallest normal: not tiny after rounding, no underflow"},
    {false,
     {0x0000, 0x0002000000000000},
     {0x7FFE, 0xFFFFFFFFFFFFFFFD},
     "a denormal y, rounding up to the smallest normal: no underflow"},
    {true,
     {0x8007, 0xBC99413ADA16C55B},
     {0xBFF7, 0xEFFA6604F4F518EE},
     "fyl2xp1 rounding up to the smallest normal: no underflow"},
};

}  // namespace

int main() {
    // Round to nearest, 64-bit precision and all exceptions masked, set before the first row is
    // computed.
    calc::unit::load_control_word(0x137F);
    // fyl2x: the reduction (x = 10, 3, 0.7, a large and a denormal x) and near one.
    find({false, {0x4002, 0xA000000000000000}, 0x3FFF, false}, "log2 10, reduced");
    find({false, {0x4000, 0xC000000000000000}, 0x3FFF, true}, "log2 3, reduced, y negative");
    find({false, {0x3FFE, 0xB333333333333333}, 0x3FFF, false}, "log2 0.7, reduced");
    // The logarithm is about 16383.65, so beta is just under 4 and the allowed Y reach only about
    // 0.002% above 2^63.
    find({false, {0x7FFE, 0xC90FDAA22168C235}, 0x3FFF, false}, "log2 of a huge x, reduced");
    find({false, {0x0000, 0x0000000123456789}, 0x3FFF, false}, "log2 of a denormal, reduced");
    find({false, {0x3FFF, 0x8000000000001234}, 0x3FFF, false}, "x just above 1, near one");
    find({false, {0x3FFF, 0x80FFFFFFFFFFFFFF}, 0x3FFF, false}, "x = 1 + 2^-8 - 2^-63, near one");
    find({false, {0x3FFE, 0xFFFFFFFFFFFFE000}, 0x3FFF, false}, "x just below 1, near one");
    find({false, {0x3FFE, 0xFF00000000000000}, 0x3FFF, false}, "x = 1 - 2^-8, near one");
    find({false, {0x3FFF, 0x8100000000000000}, 0x3FFF, false}, "x = 1 + 2^-8, reduced");
    // Field 1 is the lowest normal exponent. The logarithm is above 2, so the result is still
    // normal and keeps the full 64-bit grid that the search assumes.
    find({false, {0x4002, 0xA000000000000000}, 0x0001, false},
         "log2 10, y near the normal boundary");
    find({false, {0x4002, 0xA000000000000000}, 0x7FF0, false}, "log2 10, y huge");
    // fyl2xp1: near one (x itself), reduced (1 + x formed exactly), a large x.
    find({true, {0x3FEB, 0x8000000000000000}, 0x3FFF, false}, "x = 2^-20, near one");
    find({true, {0xBFF3, 0xC000000000000000}, 0x3FFF, false}, "x = -3 2^-12, near one");
    find({true, {0x3C00, 0x9E3779B97F4A7C15}, 0x3FFF, false}, "a tiny x, near one");
    find({true, {0x3FFD, 0x8000000000000000}, 0x3FFF, false}, "x = 0.25, reduced");
    find({true, {0xBFFE, 0xC000000000000001}, 0x3FFF, false}, "x = -0.75 - 2^-65, reduced");
    find({true, {0xBFFE, 0xFFFFFFFFFFFFFFF1}, 0x3FFF, false}, "1 + x near 2^-60, reduced");
    find({true, {0x4005, 0xC800000000000000}, 0x3FFF, false}, "x = 100, reduced");
    find({true, {0x4045, 0x8000000000000000}, 0x3FFF, false}, "x = 2^70, 1 + x inside 256 bits");
    find({true, {0x40FE, 0xB504F333F9DE6484}, 0x3FFF, false}, "x near 2^255, 1 + x truncated");
    // Rows of their own: exact products, 1 + 2^n, the range's ends.
    for (const Row& r : rows) print_row(r.y, r.x, r.one_plus, r.what);
    return 0;
}
