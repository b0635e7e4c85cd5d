// fpatan and f2xm1 of the software unit against an independent reference, GNU MPFR at 300
// bits rounded to the extended format: every committed hard case's expected result, and a
// run of patterned operands (significands of runs of ones and zeros, exponents at and around
// the boundaries each path has). The run is short by default; CALC_REFERENCE_OPERANDS sets
// the count per operation for a large run by hand (CALC_REFERENCE_SEED its operands), which
// reports the fallback rate.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <random>

#include "x87/extended.h"
#include "x87/mpfr_reference.h"
#include "x87/soft/atan/bounds.h"
#include "x87/soft/atan/cases.h"
#include "x87/soft/atan/paths.h"
#include "x87/soft/exp2/bounds.h"
#include "x87/soft/exp2/cases.h"
#include "x87/soft/exp2/paths.h"
#include "x87/unit_operations.h"

namespace calc::test {
namespace {

constexpr mpfr_prec_t reference_bits = 300;

class Reference {
  public:
    Reference() {
        mpfr_inits2(reference_bits + 20, a_, b_, ln2_, product_, nullptr);
        mpfr_init2(value_, reference_bits);
        mpfr_init2(wider_, reference_bits + 1);
        mpfr_const_log2(ln2_, MPFR_RNDN);
    }
    ~Reference() { mpfr_clears(a_, b_, ln2_, product_, value_, wider_, nullptr); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    Bits arctangent(Bits y, Bits x) {
        set_extended(a_, y);
        set_extended(b_, x);
        return rounded(mpfr_atan2(value_, a_, b_, MPFR_RNDZ));
    }

    // How far an approximation of the last value computed lies from it, as a share of the
    // approximation's own error bound: below 1 wherever the bound holds.
    double share_of_bound(const soft::Approximation& a) {
        return share(a.negative, a.e - 127, {a.m}, a.error);
    }
    double share_of_bound(const soft::WideApproximation& a) {
        return share(a.negative, a.e - 255, {a.m.high, a.m.low}, a.error);
    }
    // fpatan's table step: how far d x 2^-lowest (d's words the highest first) lies from
    // (q - j/64)/(1 + q j/64), q = min(|y|, |x|)/max(|y|, |x|), as a share of `bound` units.
    double share_of_table_step(Bits y, Bits x, unsigned j, std::initializer_list<soft::u128> d,
                               long lowest, unsigned bound) {
        y.sign_exponent &= 0x7FFF;
        x.sign_exponent &= 0x7FFF;
        set_extended(a_, y);
        set_extended(b_, x);
        if (mpfr_cmp(a_, b_) > 0) mpfr_swap(a_, b_);
        mpfr_div(product_, a_, b_, MPFR_RNDN);  // q
        mpfr_mul_ui(a_, product_, j, MPFR_RNDN);
        mpfr_div_2ui(a_, a_, 6, MPFR_RNDN);
        mpfr_add_ui(a_, a_, 1, MPFR_RNDN);  // 1 + q j/64
        mpfr_set_ui(b_, j, MPFR_RNDN);
        mpfr_div_2ui(b_, b_, 6, MPFR_RNDN);
        mpfr_sub(b_, product_, b_, MPFR_RNDN);  // q - j/64
        mpfr_div(value_, b_, a_, MPFR_RNDN);
        return share(false, lowest, d, bound);
    }

    // As expm1(x ln 2): 2^x - 1 itself would cancel the digits of small results.
    Bits exp2_minus_1(Bits x) {
        set_extended(a_, x);
        mpfr_mul(product_, a_, ln2_, MPFR_RNDN);
        return rounded(mpfr_expm1(value_, product_, MPFR_RNDZ));
    }

  private:
    double share(bool negative, long lowest, std::initializer_list<soft::u128> words,
                 soft::u128 error) {
        return calc::test::share_of_bound(value_, negative, lowest, words, error);
    }

    // The value truncated to 300 bits, inexact unless `ternary` is 0, rounded to the
    // extended format. A true value just beyond a 300-bit one (arctan q for a tiny exact q
    // is q less far less than 2^-300 of it) stands as that value and half a unit more, so a
    // 64-bit midpoint the truncation lands on is never taken for the value itself.
    Bits rounded(int ternary) {
        mpfr_set_prec(wider_, reference_bits + 1);
        mpfr_set(wider_, value_, MPFR_RNDN);  // exact
        if (ternary != 0) {
            if (mpfr_signbit(wider_))
                mpfr_nextbelow(wider_);
            else
                mpfr_nextabove(wider_);
        }
        return round_to_extended(wider_);
    }

    mpfr_t wider_;
    mpfr_t a_, b_, ln2_, product_, value_;
};

std::string text(Bits b) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "{0x%04X, 0x%016llX}", b.sign_exponent,
                  static_cast<unsigned long long>(b.significand));
    return buffer;
}

TEST(AtanExp2Reference, CommittedCasesAreCorrectlyRounded) {
    Reference reference;
    for (const AtanCase& c : atan_cases) {
        if (c.path == soft::Path::special) continue;
        Bits want = reference.arctangent(c.y, c.x);
        EXPECT_TRUE(want.sign_exponent == c.result.sign_exponent &&
                    want.significand == c.result.significand)
            << c.what << ": MPFR gives " << text(want);
    }
    for (const Exp2Case& c : exp2_cases) {
        if (c.path == soft::Path::special) continue;
        Bits want = reference.exp2_minus_1(c.x);
        EXPECT_TRUE(want.sign_exponent == c.result.sign_exponent &&
                    want.significand == c.result.significand)
            << c.what << ": MPFR gives " << text(want);
    }
}

long operand_count() {
    const char* n = std::getenv("CALC_REFERENCE_OPERANDS");
    return n != nullptr ? std::atol(n) : 50000;
}

// CALC_REFERENCE_SEED starts a large run's parts on different operands.
std::uint64_t operand_seed() {
    const char* n = std::getenv("CALC_REFERENCE_SEED");
    return n != nullptr ? std::strtoull(n, nullptr, 10) : 20261224;
}

// Operands in TestFloat's manner: a significand of one run of ones among zeros, its
// complement, one of the two ends with a few low bits, or random bits; the exponent from a
// range the caller gives.
class Operands {
  public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    std::uint64_t significand() {
        switch (random_() % 5) {
            case 0: {
                unsigned low = random_() % 64;
                unsigned length = 1 + random_() % (64 - low);
                std::uint64_t run =
                    length == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << length) - 1) << low;
                return run | std::uint64_t{1} << 63;
            }
            case 1: {
                unsigned low = random_() % 63;
                unsigned length = 1 + random_() % (63 - low);
                return ~(((std::uint64_t{1} << length) - 1) << low) | std::uint64_t{1} << 63;
            }
            case 2:
                return std::uint64_t{1} << 63 | random_() % 8;
            case 3:
                return ~std::uint64_t{0} - random_() % 8;
            default:
                return random_() | std::uint64_t{1} << 63;
        }
    }

    // m x 2^(e - 63), rounded into the denormals by truncation below the normal range.
    Bits value(bool negative, std::int32_t e, std::uint64_t m) {
        std::int32_t field = e + 16383;
        if (field <= 0) {
            std::int32_t shift = 1 - field;
            m = shift >= 64 ? 1 : m >> shift;
            if (m == 0) m = 1;
            field = 0;
        }
        if (field > 0x7FFE) field = 0x7FFE;
        return Bits{static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field), m};
    }

    std::int32_t in(std::int32_t low, std::int32_t high) {
        return low +
               static_cast<std::int32_t>(random_() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool coin() { return (random_() & 1) != 0; }

  private:
    std::mt19937_64 random_;
};

struct Range {
    std::int32_t low;
    std::int32_t high;
};

// f2xm1's exponents (x = 1.f x 2^e).
constexpr Range exp2_exponents[] = {
    {-8, -1},          // the table's range and the series' edge at 2^-7
    {-80, -1},         // small arguments
    {-200, -60},       // where 2^x - 1 is x ln 2 (1 + x ln 2 / 2) to 64 bits
    {-16450, -16370},  // results near and in the denormals, denormal operands
    {-16445, -1},      // anywhere
};

// fpatan's exponent differences e(y) - e(x), which set the quotient's.
constexpr Range quotient_exponents[] = {
    {-2, 2},          // the octants' edge, q near 1
    {-10, 10},        // the table's edge at 2^-6
    {-70, 70},        // the exact case's edge at 2^-33, the series alone
    {-32800, 32800},  // tiny and huge quotients, down to far below the denormals
    {16370, 16460},   // pi/2 from the largest ratios
    {-400, 400},      // anywhere in between
};

Range pick(Operands& g, const Range* ranges, int count) {
    return ranges[g.in(0, count - 1)];
}

Bits exp2_operand(Operands& g) {
    Range r = pick(g, exp2_exponents, std::size(exp2_exponents));
    return g.value(g.coin(), g.in(r.low, r.high), g.significand());
}

// x's exponent is anywhere that leaves y's in the format; a sixth of the x are powers of two,
// whose quotients are exact.
void atan_operands(Operands& g, Bits& y, Bits& x) {
    Range r = pick(g, quotient_exponents, std::size(quotient_exponents));
    std::int32_t d = g.in(r.low, r.high);
    std::int32_t ex = g.in(-16445 + (d < 0 ? -d : 0), 16383 - (d > 0 ? d : 0));
    y = g.value(g.coin(), ex + d, g.significand());
    x = g.value(g.coin(), ex, g.in(0, 5) == 0 ? std::uint64_t{1} << 63 : g.significand());
}

// A patterned operand's result: MPFR's, and inexact (no operand drawn has an exact result).
bool rounded_as(Bits got, Bits want) {
    return got.sign_exponent == want.sign_exponent && got.significand == want.significand &&
           (soft::state.status & x87::precision_flag) != 0;
}

long taken(const long (&paths)[7], soft::Path p) {
    return paths[static_cast<int>(p)];
}

// Every operand's result against MPFR's, and both paths' approximations against their
// error bounds (the largest share of its bound an error takes is reported).
TEST(AtanExp2Reference, PatternedOperandsAreCorrectlyRounded) {
    Reference reference;
    Operands g(operand_seed());
    long n = operand_count();
    long misrounded = 0;
    long paths[7] = {};
    double fast_share = 0;
    double wide_share = 0;
    for (long i = 0; i < n; ++i) {
        Bits x = exp2_operand(g);
        soft::state.status = 0;
        soft::Decided t = soft::exp2_minus_1_traced(extended_of(x));
        ++paths[static_cast<int>(t.path)];
        Bits want = reference.exp2_minus_1(x);
        soft::Unpacked u = soft::unpack(extended_of(x));
        if (u.e >= -7 && u.e < 0) {
            soft::Exp2TableReduction k = soft::exp2_table_reduction(u);
            EXPECT_LE(k.r < 0 ? -k.r : k.r, soft::exp2::k_rounding_bound) << text(x);
        }
        fast_share =
            std::max(fast_share, reference.share_of_bound(soft::exp2_fast_approximation(u)));
        wide_share =
            std::max(wide_share, reference.share_of_bound(soft::exp2_wide_approximation(u)));
        Bits got = bits_of(t.result);
        if (!rounded_as(got, want)) {
            if (++misrounded <= 10)
                ADD_FAILURE() << "f2xm1 " << text(x) << ": " << text(got) << ", MPFR "
                              << text(want);
        }
    }
    std::printf(
        "f2xm1: %ld operands, %ld misrounded; fast %ld, wide %ld, undecided %ld; largest error "
        "%.3f of the fast bound, %.3f of the wide\n",
        n, misrounded, taken(paths, soft::Path::fast), taken(paths, soft::Path::wide),
        taken(paths, soft::Path::undecided), fast_share, wide_share);
    EXPECT_EQ(misrounded, 0);
    EXPECT_LT(fast_share, 1.0);
    EXPECT_LT(wide_share, 1.0);

    misrounded = 0;
    fast_share = 0;
    wide_share = 0;
    double step_share = 0;
    double wide_step_share = 0;
    long atan_paths[7] = {};
    for (long i = 0; i < n; ++i) {
        Bits y;
        Bits x;
        atan_operands(g, y, x);
        soft::state.status = 0;
        soft::Decided t = soft::partial_arctangent_traced(extended_of(y), extended_of(x));
        ++atan_paths[static_cast<int>(t.path)];
        Bits want = reference.arctangent(y, x);
        Extended ey = extended_of(y);
        Extended ex = extended_of(x);
        fast_share =
            std::max(fast_share, reference.share_of_bound(soft::atan_fast_approximation(ey, ex)));
        wide_share =
            std::max(wide_share, reference.share_of_bound(soft::atan_wide_approximation(ey, ex)));
        soft::AtanTableStep step;
        soft::WideAtanTableStep wide_step;
        if (soft::atan_table_step(ey, ex, step, wide_step)) {
            // d < 2^-6, as the series of arctan(d)/d needs it.
            EXPECT_LT(step.d, soft::u128{1} << 122) << text(y) << ", " << text(x);
            EXPECT_LT(wide_step.d.high, soft::u128{1} << 122) << text(y) << ", " << text(x);
            step_share =
                std::max(step_share, reference.share_of_table_step(y, x, step.j, {step.d}, -128,
                                                                   soft::atan::table_step_bound));
            wide_step_share = std::max(
                wide_step_share, reference.share_of_table_step(
                                     y, x, wide_step.j, {wide_step.d.high, wide_step.d.low}, -256,
                                     soft::atan::wide_table_step_bound));
        }
        Bits got = bits_of(t.result);
        if (!rounded_as(got, want)) {
            if (++misrounded <= 10)
                ADD_FAILURE() << "fpatan " << text(y) << ", " << text(x) << ": " << text(got)
                              << ", MPFR " << text(want);
        }
    }
    std::printf(
        "fpatan: %ld operands, %ld misrounded; exact %ld, tiny %ld, fast %ld, wide %ld, "
        "undecided %ld; largest error %.3f of the fast bound, %.3f of the wide; of the table "
        "step's, %.3f (fast) and %.3f (wide)\n",
        n, misrounded, taken(atan_paths, soft::Path::exact), taken(atan_paths, soft::Path::tiny),
        taken(atan_paths, soft::Path::fast), taken(atan_paths, soft::Path::wide),
        taken(atan_paths, soft::Path::undecided), fast_share, wide_share, step_share,
        wide_step_share);
    EXPECT_EQ(misrounded, 0);
    EXPECT_LT(fast_share, 1.0);
    EXPECT_LT(wide_share, 1.0);
    EXPECT_LT(step_share, 1.0);
    EXPECT_LT(wide_step_share, 1.0);
}

}  // namespace
}  // namespace calc::test
