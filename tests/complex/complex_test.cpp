#include "complex/complex.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "support/fault_fixtures.h"
#include "support/memory_streams.h"

namespace calc {
namespace {

using test::bits;
using test::first_trap;
using test::invalid;
using test::no_trap;
using test::overflow;
using test::zero_divide;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double max_double = std::numeric_limits<double>::max();
const double quiet_nan = std::numeric_limits<double>::quiet_NaN();
const double signalling_nan = std::bit_cast<double>(std::uint64_t{0x7FF0002000000000});

// ---- values ----------------------------------------------------------------------------

struct ValueCase {
    const char* what;
    Complex got;
    Complex want;
};

TEST(ComplexArithmetic, PartsAreTheExpectedDoublesBitForBit) {
    const Complex a{1, 2};
    const Complex b{3, 4};
    const ValueCase cases[] = {
        {"sum", a + b, {4, 6}},
        {"difference", a - b, {-2, -2}},
        {"product", a * b, {-5, 10}},
        // (11, 2) / 25, each part divided in extended and rounded once.
        {"quotient", a / b, {0.44, 0.08}},
        // The divisor's conjugate carries -0, but the product adds +0 to it.
        {"(1,0)/(2,0) keeps +0", Complex{1, 0} / Complex{2, 0}, {0.5, 0.0}},
        // The real operand times the conjugate keeps its -0 imaginary part.
        {"1/(2,0) gives -0", 1.0 / Complex{2, 0}, {0.5, -0.0}},
        {"1/(3,4)", 1.0 / b, {0.12, -0.16}},
        {"real times complex", 2.0 * a, {2, 4}},
        {"complex by real", b / 2.0, {1.5, 2}},
        {"conj turns +0 into -0", conj(Complex{3, 0.0}), {3, -0.0}},
        {"conj turns -0 into +0", conj(Complex{3, -0.0}), {3, 0.0}},
        {"conj of an infinity", conj(Complex{1, inf}), {1, -inf}},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(bits(c.got.re), bits(c.want.re)) << c.what << ": re " << c.got.re;
        EXPECT_EQ(bits(c.got.im), bits(c.want.im)) << c.what << ": im " << c.got.im;
    }
}

TEST(ComplexArithmetic, ConjFlipsOnlyTheSignBitOfANaN) {
    unit::clear_exceptions();
    Complex z = conj(Complex{1, signalling_nan});
    EXPECT_EQ(bits(z.im), 0xFFF0002000000000u);
    EXPECT_EQ(unit::status_word() & x87::invalid_flag, 0) << "conj must not load the part";
}

TEST(ComplexArithmetic, AbsAndNormStayInExtendedPrecision) {
    EXPECT_EQ(abs(Complex{3, 4}), 5.0);
    EXPECT_EQ(abs(Complex{-3, -4}), 5.0);
    // The squares are far beyond the double range but not the extended one.
    const Complex big{1e200, 1e200};
    const Extended square = static_cast<Extended>(1e200) * static_cast<Extended>(1e200);
    EXPECT_EQ(norm(big), 2 * square);
    EXPECT_NEAR(static_cast<double>(abs(big) / 1e200), 1.4142135623730951, 1e-15);
    const Complex tiny{1e-300, 1e-300};
    EXPECT_GT(norm(tiny), 0.0) << "no underflow in extended";
}

TEST(ComplexEquality, ComparesRealPartsFirstAndZerosOfBothSignsAlike) {
    EXPECT_TRUE((Complex{0, -0.0} == Complex{0, 0}));
    EXPECT_TRUE((Complex{-0.0, 0} == Complex{0, 0}));
    EXPECT_FALSE((Complex{1, 2} == Complex{1, 3}));
    EXPECT_FALSE((Complex{1, 2} == Complex{2, 2}));
    unit::clear_exceptions();
    EXPECT_FALSE((Complex{1, quiet_nan} == Complex{2, 0}));
    EXPECT_EQ(unit::status_word() & x87::invalid_flag, 0) << "imaginary parts compared after unequal real parts";
}

TEST(ComplexZero, IsPositiveZeroInBothParts) {
    prepare_complex_zero();
    EXPECT_EQ(bits(complex_zero.re), 0u);
    EXPECT_EQ(bits(complex_zero.im), 0u);
}

// ---- which exception ends the run ----------------------------------------------------

Complex sink;

// The operations as functions of two operands, for the table below.
Complex add(const Complex& a, const Complex& b) {
    return a + b;
}
Complex subtract(const Complex& a, const Complex& b) {
    return a - b;
}
Complex divide(const Complex& a, const Complex& b) {
    return a / b;
}
Complex by_real(const Complex& a, const Complex& b) {
    return a / b.re;
}
Complex real_by(const Complex& a, const Complex& b) {
    return a.re / b;
}
Complex equal(const Complex& a, const Complex& b) {
    return Complex{a == b ? 1.0 : 0.0, 0};
}
Complex conj_of(const Complex& a, const Complex&) {
    return conj(a);
}
Complex rounded_abs(const Complex& a, const Complex&) {
    return {to_double(abs(a)), 0};
}

struct TrapCase {
    const char* what;
    Complex (*op)(const Complex&, const Complex&);
    Complex a;
    Complex b;
    int want;
};

TEST(ComplexArithmetic, RaisesTheExceptionOfTheFirstFailingStep) {
    const TrapCase cases[] = {
        // The real part overflows before the imaginary part meets inf - inf.
        {"sum: real part first", add, {1e308, inf}, {1e308, -inf}, overflow},
        {"difference: real part first", subtract, {1e308, inf}, {-1e308, inf}, overflow},
        {"sum of maxima", add, {max_double, 0}, {max_double, 0}, overflow},
        // 1/0 for the imaginary part comes before 0/0 for the real part.
        {"complex by real: imaginary part first", by_real, {0, 1}, {0, 0}, zero_divide},
        // The finite dividend times the conjugate of (0, 0) is zero, and 0/0 is invalid.
        {"quotient by zero", divide, {1, 2}, {0, 0}, invalid},
        {"real by zero", real_by, {1, 0}, {0, 0}, invalid},
        // The norm, 2e400, overflows when rounded, before anything is divided.
        {"norm of a huge divisor", divide, {1, 0}, {1e200, 1e200}, overflow},
        {"real by a huge divisor", real_by, {1, 0}, {1e200, 1e200}, overflow},
        // The norm, 2e-400, rounds to 0: -1e-200 / 0.
        {"norm of a tiny divisor", divide, {1, 0}, {1e-200, 1e-200}, zero_divide},
        {"abs of a huge value is a double", rounded_abs, {1e200, 1e200}, {}, no_trap},
        {"NaN in compared real parts", equal, {quiet_nan, 0}, {0, 0}, invalid},
        {"NaN in compared imaginary parts", equal, {0, quiet_nan}, {0, 0}, invalid},
        {"NaN imaginary part left uncompared", equal, {1, quiet_nan}, {0, 0}, no_trap},
        {"conj of a signalling NaN", conj_of, {0, signalling_nan}, {}, no_trap},
    };
    for (const TrapCase& c : cases)
        EXPECT_EQ(first_trap([&c] { sink = c.op(c.a, c.b); }), c.want) << c.what;
}

}  // namespace
}  // namespace calc
