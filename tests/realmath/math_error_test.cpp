#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/error_number.h"
#include "x87/float_bits.h"
#include "realmath/mathfn.h"
#include "support/memory_streams.h"

namespace calc {
namespace {

constexpr std::int16_t untouched = -7;  // an error number no report ever sets

struct HookCase {
    std::int16_t kind;
    std::int16_t answer;
    std::uint64_t result_after;
};

TEST(MathErrorHook, HandlesOnlyUnderflowAndTotalLoss) {
    const std::uint64_t five = 0x4014000000000000;
    const HookCase cases[] = {
        {domain_error, 0, five},    // reported by the caller, result kept
        {sing_error, 0, five},      // likewise
        {overflow_error, 0, five},  // likewise
        {underflow_error, 1, 0},    // silent, result forced to +0
        {tloss_error, 1, five},     // silent, result kept
        {ploss_error, 0, five},     // reported
    };
    for (const HookCase& c : cases) {
        MathError e{c.kind, "f", 1.0, 2.0, bits::to_double(five)};
        EXPECT_EQ(math_error_hook(e), c.answer) << "kind " << c.kind;
        EXPECT_EQ(bits::of(e.result), c.result_after) << "kind " << c.kind;
    }
}

TEST(MathErrorHook, UnderflowResultIsPositiveZero) {
    MathError e{underflow_error, "exp", -800.0, 0.0, bits::to_double(0x8000000000000000)};
    math_error_hook(e);
    EXPECT_EQ(bits::of(e.result), 0u);  // -0 becomes +0, not just "equal to zero"
}

struct ReportCase {
    std::int16_t kind;
    const char* name;
    std::uint64_t given;        // bits of the result handed in
    const char* line;           // what reaches the error stream
    std::int16_t error_number;  // afterwards
    std::uint64_t answer;       // bits of what the report answers
};

TEST(ReportMathError, WritesLineSetsErrorNumberAnswersResult) {
    const std::uint64_t big = 0x7FEFFFFFFFFFFFFF;
    const std::uint64_t minus_big = 0xFFEFFFFFFFFFFFFF;
    const ReportCase cases[] = {
        {sing_error, "log", minus_big, "log: SING error\r\n", 33, minus_big},  // domain code
        {overflow_error, "log", big, "log: OVERFLOW error\r\n", 34, big},      // range code
        {overflow_error, "exp", big, "exp: OVERFLOW error\r\n", 34, big},
        {domain_error, "sqrt", big, "sqrt: DOMAIN error\r\n", 33, big},
        {ploss_error, "sin", big, "sin: PLOSS error\r\n", 33, big},  // every other kind: 33
        {underflow_error, "exp", big, "", untouched, 0},  // silent; the result becomes +0
        {tloss_error, "cos", big, "", untouched, big},    // silent; the result is kept
    };
    for (const ReportCase& c : cases) {
        test::ErrorCapture err;
        error_number = untouched;
        double x = 3.0;
        double r = report_math_error(c.kind, c.name, &x, nullptr, bits::to_double(c.given));
        EXPECT_EQ(err.text(), c.line) << c.name << " kind " << c.kind;
        EXPECT_EQ(error_number, c.error_number) << c.name << " kind " << c.kind;
        EXPECT_EQ(bits::of(r), c.answer) << c.name << " kind " << c.kind;
    }
}

TEST(ReportMathError, ErrorNumberKeepsTheLastReport) {
    test::ErrorCapture err;
    error_number = 0;
    report_math_error(overflow_error, "exp", nullptr, nullptr, 1.0);
    report_math_error(sing_error, "log", nullptr, nullptr, 1.0);
    EXPECT_EQ(error_number, 33);
    report_math_error(underflow_error, "exp", nullptr, nullptr, 1.0);
    EXPECT_EQ(error_number, 33);  // a handled error leaves it alone
    EXPECT_EQ(err.text(), "exp: OVERFLOW error\r\nlog: SING error\r\n");
}

TEST(ReportMathError, FailedWriteChangesNothingElse) {
    test::ErrorCapture full(0);  // the device takes no byte
    error_number = 0;
    double r = report_math_error(sing_error, "log", nullptr, nullptr, -2.0);
    EXPECT_EQ(error_number, 33);
    EXPECT_EQ(bits::of(r), bits::of(-2.0));
}

}  // namespace
}  // namespace calc
