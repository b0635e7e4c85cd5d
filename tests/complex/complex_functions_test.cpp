#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "complex/complex.h"
#include "support/fault_fixtures.h"
#include "runtime/error_number.h"
#include "support/memory_streams.h"
#include "x87/float_bits.h"

namespace calc {
namespace {

using test::bits;
using test::ErrorCapture;

constexpr double max_double = std::numeric_limits<double>::max();
const double quiet_nan = std::numeric_limits<double>::quiet_NaN();

// Each test starts from the prepared zero value and an error stream captured in memory.
class ComplexFunctions : public ::testing::Test {
  protected:
    void SetUp() override {
        prepare_complex_zero();
        unit::clear_exceptions();
    }
    ErrorCapture errors;
};

TEST_F(ComplexFunctions, ArgOfZerosAndOfTheNegativeRealAxis) {
    struct {
        const char* what;
        Complex z;
        Extended want;
    } const cases[] = {
        // Equal to the zero value, so +0 without atan2 (which would call (0, 0) a domain error).
        {"(0,-0)", {0, -0.0}, 0.0},       {"(-0,-0)", {-0.0, -0.0}, 0.0},
        {"(-1,0)", {-1, 0.0}, unit::pi()}, {"(-1,-0)", {-1, -0.0}, -unit::pi()},
        {"(0,1)", {0, 1}, unit::pi() / 2},
    };
    auto negative = [](Extended x) { return (bits::extended_of(x).sign_exponent & 0x8000) != 0; };
    for (const auto& c : cases) {
        Extended got = arg(c.z);
        EXPECT_EQ(got, c.want) << c.what;
        EXPECT_EQ(negative(got), negative(c.want)) << c.what;
    }
    EXPECT_EQ(unit::status_word() & x87::invalid_flag, 0) << "no invalid operation";
    EXPECT_EQ(errors.text(), "");
}

struct PowerCase {
    const char* what;
    Complex a;
    Complex b;
    Complex want;
    const char* reports;
};

TEST_F(ComplexFunctions, PowerOfAZeroBase) {
    const PowerCase cases[] = {
        // 0 < b.re: the zero value, and no real function is called.
        {"(0,0)^(2,0)", {0, 0}, {2, 0}, {0.0, 0.0}, ""},
        {"(0,-0)^(2,0): -0 equals the zero value", {0, -0.0}, {2, 0}, {0.0, 0.0}, ""},
        // The test is strict: b.re = 0 goes through log(0), whose value times (0, 0) is (-0, +0).
        {"(0,0)^(0,0)", {0, 0}, {0, 0}, {1, 0.0}, "log: SING error\r\n"},
        // -M times -1 is M, and exp(M) overflows in its turn; the product's real part is
        // (-1)(-M) - 0*0, its imaginary part 0*(-M) + (-1)*0 = -0.
        {"(0,0)^(-1,0)",
         {0, 0},
         {-1, 0},
         {max_double, -0.0},
         "log: SING error\r\nexp: OVERFLOW error\r\n"},
    };
    for (const PowerCase& c : cases) {
        ErrorCapture each;
        Complex got = pow(c.a, c.b);
        EXPECT_EQ(bits(got.re), bits(c.want.re)) << c.what << ": re " << got.re;
        EXPECT_EQ(bits(got.im), bits(c.want.im)) << c.what << ": im " << got.im;
        EXPECT_EQ(each.text(), c.reports) << c.what;
    }
    EXPECT_EQ(error_number, range_error_code) << "the last report was an overflow";
}

TEST_F(ComplexFunctions, PowerOfANonZeroBase) {
    // exp((3,4) * log(1,2)); the last bits come from the unit's functions.
    Complex got = pow(Complex{1, 2}, Complex{3, 4});
    EXPECT_NEAR(got.re, 0.129009594074467, 1e-15);
    EXPECT_NEAR(got.im, 0.0339240929051701, 1e-15);
    // b is the left operand of the product: (0,1)^(2,0) = exp((2,0) * (0, pi/2)).
    got = pow(Complex{0, 1}, Complex{2, 0});
    EXPECT_NEAR(got.re, -1, 1e-15);
    EXPECT_NEAR(got.im, 0, 1e-15);
    EXPECT_EQ(errors.text(), "");
}

TEST_F(ComplexFunctions, SquareRoot) {
    struct {
        const char* what;
        Complex z;
        Complex want;
        double tolerance;  // 0: bit for bit
    } const cases[] = {
        {"(4,0) exactly", {4, 0}, {2, 0.0}, 0},
        // Angle +0 without atan2, sqrt(0) = 0, polar(0, 0).
        {"(0,0) without a report", {0, 0}, {0, 0.0}, 0},
        {"(3,4)", {3, 4}, {2, 1}, 1e-15},
        // The angle pi/2 is rounded to double, whose cosine is not 0 (the unit's cosine,
        // with its own reduction, so only about 1.2e-16).
        {"(-4,0)", {-4, 0.0}, {1.2246e-16, 2}, 1e-19},
        // atan2(-0, -4) is -pi.
        {"(-4,-0)", {-4, -0.0}, {1.2246e-16, -2}, 1e-19},
    };
    for (const auto& c : cases) {
        Complex got = sqrt(c.z);
        if (c.tolerance == 0) {
            EXPECT_EQ(bits(got.re), bits(c.want.re)) << c.what << ": re " << got.re;
            EXPECT_EQ(bits(got.im), bits(c.want.im)) << c.what << ": im " << got.im;
        } else {
            EXPECT_NEAR(got.re, c.want.re, c.tolerance) << c.what;
            EXPECT_NEAR(got.im, c.want.im, c.tolerance) << c.what;
        }
    }
    EXPECT_EQ(errors.text(), "");
}

TEST_F(ComplexFunctions, LogAndExp) {
    Complex l = log(Complex{0, 0});
    EXPECT_EQ(l.re, -max_double) << "the value log(0) reports";
    EXPECT_EQ(bits(l.im), 0u);
    EXPECT_EQ(errors.text(), "log: SING error\r\n");

    l = log(Complex{-1, 0});
    EXPECT_EQ(bits(l.re), 0u) << "log(1) is +0";
    EXPECT_EQ(l.im, static_cast<double>(unit::pi()));

    Complex e = exp(Complex{0, 0});
    EXPECT_EQ(bits(e.re), bits(1.0));
    EXPECT_EQ(bits(e.im), 0u);
    e = exp(Complex{1, 0});
    EXPECT_NEAR(e.re, 2.718281828459045, 1e-15);
}

Complex sink;

Complex arg_of(const Complex& z) {
    return Complex{to_double(arg(z)), 0};
}
Complex sqrt_of(const Complex& z) {
    return sqrt(z);
}
Complex zero_to(const Complex& z) {
    return pow(Complex{0, 0}, z);
}
Complex one_to(const Complex& z) {
    return pow(Complex{1, 0}, z);
}

struct TrapCase {
    const char* what;
    Complex (*op)(const Complex&);
    Complex z;
    int want;
};

TEST(ComplexFunctionTraps, ZeroTestsCompareSignalling) {
    using test::first_trap, test::invalid, test::no_trap;
    const TrapCase cases[] = {
        {"arg of (NaN, 0)", arg_of, {quiet_nan, 0}, invalid},
        {"sqrt of (0, NaN)", sqrt_of, {0, quiet_nan}, invalid},
        {"sqrt of (0, 0)", sqrt_of, {0, 0}, no_trap},
        // The base is zero, so the exponent's real part is compared with 0.
        {"(0,0)^(NaN,0)", zero_to, {quiet_nan, 0}, invalid},
        {"(0,0)^(1,0)", zero_to, {1, 0}, no_trap},
        {"(1,0)^(1,0)", one_to, {1, 0}, no_trap},
    };
    for (const TrapCase& c : cases)
        EXPECT_EQ(first_trap([&c] { sink = c.op(c.z); }), c.want) << c.what;
}

}  // namespace
}  // namespace calc
