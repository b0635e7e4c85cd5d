/*
 * Checks the real-number functions square root, logarithm, exponential, sine, cosine and
 * arctangent against tables of arguments and expected answers. One group runs in the test process
 * between a clearing of the unit's exception flags and a check that no trapping flag was left; it
 * compares results bit by bit, within a relative tolerance, or together with the error line and
 * error number they cause. The other group covers arguments that end the run, and reported errors
 * that must not: each call is passed as a function pointer or lambda, so that it runs in a child
 * process, whose exit code and output are then compared.
 */
#include "realmath/mathfn.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "realmath/exp_bounds.h"
#include "runtime/error_number.h"
#include "support/fault_fixtures.h"
#include "support/memory_streams.h"
#include "x87/extended.h"
#include "x87/float_bits.h"
#include "x87/fp_constants.h"

namespace calc {
namespace {

using test::extended_hex;
using test::widened;

// Every computation here must leave none of the flags that would have ended the run, since
// the in-process tests run with the exceptions masked.
class RealFunction : public ::testing::Test {
  protected:
    // The unit's flags are sticky, so one left by an earlier test in the same process would
    // otherwise be blamed on this one.
    void SetUp() override { unit::clear_exceptions(); }
    void TearDown() override {
        // One look at the end covers the whole test, because a flag stays set until it is cleared.
        // It cannot tell which row raised it; to find that out, run the rows separately.
        EXPECT_EQ(unit::status_word() & x87::trapping_flags, 0) << "a trapping exception was raised";
    }
};

// Spelled as exponent and significand because a double literal would lose the low bits. Exponent
// 0x3FFF is a scale of 2^0, so the value is 0xC90FDAA22168C235 / 2^63, about 1.5708; the pi/4 row
// below has the same significand with the exponent one lower.
Extended half_pi() {
    return bits::extended(0x3FFF, 0xC90FDAA22168C235);
}

// A NaN fails the comparison and comes back as it is, so an EXPECT_LE on the result fails instead
// of passing by accident.
Extended magnitude(Extended x) {
    return x < 0 ? -x : x;
}

// Within a few units of the last place of a double of `truth` (the results are extended,
// so they are far closer than that).
void expect_near_truth(Extended got, double truth, const char* what) {
    Extended t = (Extended)truth;
    // The bound is relative: for log(2) it is about 6.9e-16, some four to five units of 2^-52. A
    // truth of zero would leave no tolerance at all, so zeros belong in the exact table.
    EXPECT_LE(magnitude(got - t), magnitude(t) * 1e-15) << what << ": " << (double)got;
}

struct ExactCase {
    const char* what;
    Extended got;
    Extended want;
};

// Compares the encodings, not the numbers: as numbers +0 and -0 are equal, and the rows about the
// sign of zero would prove nothing.
void expect_exact(const ExactCase* cases, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(extended_hex(cases[i].got), extended_hex(cases[i].want)) << cases[i].what;
    }
}

// The results are computed while the table is being built, before the first comparison. A wanted
// value such as 2.0 widens without rounding, but one that needs all 64 bits, like the root of 2,
// has to be given by its bits.
TEST_F(RealFunction, ExactResults) {
    const Extended pi = unit::pi();
    const ExactCase cases[] = {
        {"sqrt(+0) is +0", real::sqrt(0.0), widened(0)},
        {"sqrt(-0) keeps the sign", real::sqrt(bits::to_double(0x8000000000000000)),
         widened(0x8000000000000000)},
        {"sqrt(4)", real::sqrt(4.0), 2.0},
        {"sqrt(2) rounded in extended, not double", real::sqrt(2.0),
         bits::extended(0x3FFF, 0xB504F333F9DE6484)},
        {"log(1) is +0", real::log(1.0), 0.0},
        {"exp(+0) is exactly 1", real::exp(0.0), 1.0},
        {"exp(-0) is exactly 1", real::exp(bits::to_double(0x8000000000000000)), 1.0},
        {"sin(-0) keeps the sign", real::sin(bits::to_double(0x8000000000000000)),
         widened(0x8000000000000000)},
        {"cos(0)", real::cos(0.0), 1.0},
        // atan2 rows that answer constants: extended values, not rounded to double.
        {"atan2(0, -1) is pi", real::atan2(0.0, -1.0), pi},
        {"atan2(-0, -1) is -pi", real::atan2(-0.0, -1.0), -pi},
        {"atan2(0, 1) is +0", real::atan2(0.0, 1.0), widened(0)},
        {"atan2(-0, 1) is -0", real::atan2(-0.0, 1.0), widened(0x8000000000000000)},
        {"atan2(0, +inf) is y", real::atan2(0.0, bits::to_double(0x7FF0000000000000)), widened(0)},
        {"atan2(-0, -inf) is -pi", real::atan2(-0.0, bits::to_double(0xFFF0000000000000)), -pi},
        {"atan2(1, 0) is pi/2", real::atan2(1.0, 0.0), half_pi()},
        {"atan2(1, -0) is pi/2", real::atan2(1.0, -0.0), half_pi()},
        {"atan2(-1, 0) is -pi/2", real::atan2(-1.0, 0.0), -half_pi()},
        {"atan2(-inf, 0) is -pi/2", real::atan2(bits::to_double(0xFFF0000000000000), 0.0),
         -half_pi()},
        {"atan2(1, +inf) is +0", real::atan2(1.0, bits::to_double(0x7FF0000000000000)), widened(0)},
        {"atan2(-1, +inf) is +0 too", real::atan2(-1.0, bits::to_double(0x7FF0000000000000)),
         widened(0)},
        {"atan2(1, -inf) is pi", real::atan2(1.0, bits::to_double(0xFFF0000000000000)), pi},
        {"atan2(-1, -inf) is -pi", real::atan2(-1.0, bits::to_double(0xFFF0000000000000)), -pi},
        {"atan2(+inf, -1) is pi/2", real::atan2(bits::to_double(0x7FF0000000000000), -1.0),
         half_pi()},
        {"atan2(-inf, 5) is -pi/2", real::atan2(bits::to_double(0xFFF0000000000000), 5.0),
         -half_pi()},
        {"atan2(1, 1) is pi/4", real::atan2(1.0, 1.0), bits::extended(0x3FFE, 0xC90FDAA22168C235)},
    };
    // The element count is taken here, where the array type is still known; inside the function it
    // is only a pointer.
    expect_exact(cases, sizeof cases / sizeof cases[0]);
}

struct NearCase {
    const char* what;
    Extended got;
    // The answer for the argument as stored, not as written. 1e-320 is held as 2024 units of
    // 2^-1074, about 9.99989e-321, so its root is 9.99994e-161 and not 1e-160.
    double truth;
};

// Many rows sit on either side of a change of method or range, as their labels say. Keep the
// arguments when editing: a rounder number may take another path and leave the named one untested.
TEST_F(RealFunction, ComputedResults) {
    const NearCase cases[] = {
        {"sqrt(1e-310), a denormal", real::sqrt(1e-310), 9.999999999999986e-156},
        {"sqrt(1e-320), a denormal below 2^-1026", real::sqrt(1e-320), 9.99994433575849e-161},
        {"log(2)", real::log(2.0), 0.6931471805599453},
        {"log(0.5), just below 1", real::log(0.5), -0.6931471805599453},
        {"log(1 + 2^-20), the near-1 form", real::log(1.0 + 0x1p-20), 9.536738616591883e-07},
        {"log(1.0000001), above the near-1 range", real::log(1.0000001), 9.999999505838704e-08},
        {"log(1e308)", real::log(1e308), 709.1962086421661},
        {"log(largest double)", real::log(bits::to_double(0x7FEFFFFFFFFFFFFF)), 709.782712893384},
        {"log(2e-309), a denormal", real::log(2e-309), -710.8056465546001},
        {"log(1e-309), a denormal below 2^-1026", real::log(1e-309), -711.4987937351601},
        {"log(1e-320)", real::log(1e-320), -736.8272408909739},
        {"exp(0.25): 2^|v| directly", real::exp(0.25), 1.2840254166877414},
        {"exp(-0.3): 1/p", real::exp(-0.3), 0.7408182206817179},
        {"exp(1.2): odd k, sqrt 2 factor", real::exp(1.2), 3.3201169227365472},
        {"exp(1.5): even k", real::exp(1.5), 4.4816890703380645},
        {"exp(-700)", real::exp(-700.0), 9.85967654375977e-305},
        {"exp(703.9), the last h below 0x4086", real::exp(703.9), 5.0105547465242216e+305},
        {"exp(709.78), just under the bound", real::exp(709.78), 1.7928227943945155e+308},
        {"exp(-708.3959), just above the bound", real::exp(-708.3959), 2.22622793027876e-308},
        {"sin(-0.5)", real::sin(-0.5), -0.479425538604203},
        {"cos(3)", real::cos(3.0), -0.9899924966004454},
        {"atan2(2, 1): a above 1", real::atan2(2.0, 1.0), 1.1071487177940904},
        {"atan2(-1, -1): minus pi", real::atan2(-1.0, -1.0), -2.356194490192345},
        {"atan2(1, -1): plus pi", real::atan2(1.0, -1.0), 2.356194490192345},
        {"atan2(1e-310, 1e-310): denormals have a direction", real::atan2(1e-310, 1e-310),
         0.7853981633974483},
        {"atan2(1e-300, 1e-310)", real::atan2(1e-300, 1e-310), 1.5707963266948965},
        {"atan2(-1e-310, 1e-300)", real::atan2(-1e-310, 1e-300), -9.999999999999969e-11},
    };
    for (const NearCase& c : cases) expect_near_truth(c.got, c.truth, c.what);
}

TEST_F(RealFunction, UnitSineAndCosineAreNotCorrected) {
    // The unit reduces by its own 66-bit pi: near pi/2 its cosine differs from the true
    // 6.123233995736766e-17 in the fifth digit, and that is the value the program prints.
    Extended c = real::cos(0x1.921fb54442d18p0);
    Extended own = 6.123031769111886e-17;
    // The true cosine is about 3.3e-5 away in relative terms, far outside this 1e-12, so a version
    // that reduced the argument more accurately would fail here.
    EXPECT_LE(magnitude(c - own), own * 1e-12) << (double)c;
    // The largest argument still computed: no report, no trap, a value in range.
    Extended s = real::sin(9007199254740991.0);
    // The argument is 2^53 - 1; the next integer, 2^53, is in the fault table below as total loss.
    // A NaN would fail this comparison too.
    EXPECT_LE(magnitude(s), 1.0);
}

constexpr std::int16_t untouched = -7;  // an error number no report sets

// Running under the fixture adds a condition to each row: a reported error must come from a test
// of the argument, without leaving a trapping flag in the unit.
TEST_F(RealFunction, ErrorReports) {
    const std::uint64_t big = 0x7FEFFFFFFFFFFFFF;
    const double inf = bits::to_double(0x7FF0000000000000);
    struct Row {
        const char* what;
        // A pointer, not a result, because the call has to wait until the error stream is captured
        // and the error number is reset.
        Extended (*call)();
        std::uint64_t want;
        const char* line;
        std::int16_t number;
    };
    // Static, so that the lambdas can use it without a capture; with a capture they would not
    // convert to plain function pointers.
    static double arg;
    const Row rows[] = {
        {"log(0)", [] { return real::log(0.0); }, 0xFFEFFFFFFFFFFFFF, "log: SING error\r\n", 33},
        {"log(-0)", [] { return real::log(-0.0); }, 0xFFEFFFFFFFFFFFFF, "log: SING error\r\n", 33},
        {"log(+inf)", [] { return real::log(arg); }, big, "log: OVERFLOW error\r\n", 34},
        {"exp(709.7822265625), the bound", [] { return real::exp(real::exp_overflow_bound); }, big,
         "exp: OVERFLOW error\r\n", 34},
        {"exp(+inf)", [] { return real::exp(arg); }, big, "exp: OVERFLOW error\r\n", 34},
        {"exp(-708.39599609375): silent +0 at the bound",
         [] { return real::exp(real::exp_underflow_bound); }, 0, "", untouched},
        {"exp(-1000): silent +0", [] { return real::exp(-1000.0); }, 0, "", untouched},
        {"exp(-inf): silent +0", [] { return real::exp(-arg); }, 0, "", untouched},
    };
    // Setting it after the table is in time, since no lambda has run yet. The exp(-inf) row
    // negates the same variable.
    arg = inf;
    for (const Row& r : rows) {
        test::ErrorCapture err;
        // Reset for each row, so that a silent row shows the number was left alone and not merely
        // that an earlier row's value remained.
        error_number = untouched;
        Extended got = r.call();
        // The wanted bits are those of a double, widened: an overflow answers the largest double,
        // not the far larger largest extended value.
        EXPECT_EQ(extended_hex(got), extended_hex(widened(r.want))) << r.what;
        EXPECT_EQ(err.text(), r.line) << r.what;
        EXPECT_EQ(error_number, r.number) << r.what;
    }
}

// ---- cases that end the run ---------------------------------------------------------

struct FaultCase {
    const char* what;
    Extended (*call)();
};

// Also used for infinities. 0x7FF0000000000000 has a zero fraction and is +inf; with the last bit
// set, 0x7FF0000000000001 is a NaN with the same high half.
double nan_bits(std::uint64_t b) {
    return bits::to_double(b);
}

// No fixture here: the flags are raised in the children and never reach the test process.
TEST(RealFunctionFault, InvalidArgumentsEndTheRunWithoutAMathErrorLine) {
    const FaultCase cases[] = {
        {"sqrt(-1): the NaN code traps as it is loaded", [] { return real::sqrt(-1.0); }},
        {"sqrt(-1e-320): a negative denormal is negative", [] { return real::sqrt(-1e-320); }},
        {"log(-1)", [] { return real::log(-1.0); }},
        {"log(-1e-320)", [] { return real::log(-1e-320); }},
        {"log of a quiet NaN reaches the comparison",
         [] { return real::log(nan_bits(0x7FF8000000000000)); }},
        {"log of a NaN with H = 0x7FF0 is no overflow",
         [] { return real::log(nan_bits(0x7FF0000000000001)); }},
        {"exp of a quiet NaN", [] { return real::exp(nan_bits(0x7FF8000000000000)); }},
        {"exp of a NaN with the sign set", [] { return real::exp(nan_bits(0xFFF8000000000000)); }},
        {"sin(2^53): total loss", [] { return real::sin(9007199254740992.0); }},
        {"cos(2^53)", [] { return real::cos(9007199254740992.0); }},
        {"sin(-inf)", [] { return real::sin(nan_bits(0xFFF0000000000000)); }},
        {"atan2(0, 0)", [] { return real::atan2(0.0, 0.0); }},
        {"atan2(-0, -0)", [] { return real::atan2(-0.0, -0.0); }},
        {"atan2(+inf, -inf)",
         [] { return real::atan2(nan_bits(0x7FF0000000000000), nan_bits(0xFFF0000000000000)); }},
        {"atan2(NaN, 1): the comparison",
         [] { return real::atan2(nan_bits(0x7FF8000000000000), 1.0); }},
        {"atan2(0, NaN): no answer from a NaN",
         [] { return real::atan2(0.0, nan_bits(0x7FF8000000000000)); }},
    };
    // Each row gets a child of its own, since the first fault ends the process it happens in.
    for (const FaultCase& c : cases) {
        EXPECT_EXIT(test::run_armed(c.call), ::testing::ExitedWithCode(3),
                    test::domain_fault_output)
            << c.what;
    }
}

TEST(RealFunctionFault, ReportedErrorsLeaveTheRunGoing) {
    // Under the run's own settings the reported errors do not trap: the line, then on.
    // (The operands of + are not sequenced, so the calls come one by one.)
    EXPECT_EXIT(test::run_armed([] {
                    Extended log_of_zero = real::log(0.0);
                    // The two answers are the largest double with opposite signs, so the sum is 0
                    // and adds no fault of its own.
                    return log_of_zero + real::exp(1000.0);
                }),
                ::testing::ExitedWithCode(0), "^log: SING error\r\nexp: OVERFLOW error\r\n$");
    // One expression will do here, as neither call writes a line whose order could matter. The
    // denormal operands must not trap either, or the exit code would not be 0.
    EXPECT_EXIT(test::run_armed([] { return real::exp(-1000.0) + real::atan2(1e-310, 1e-310); }),
                ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
}  // namespace calc
