// Reals as typed and as written, through the whole program. With B = (0, 0) the run
// writes A back twice (A + B and A - B are A itself) and then ends at the quotient, so
// every row shows the reader and the writer together, byte for byte, on a terminal.
#include <gtest/gtest.h>

#include "e2e/expected.h"
#include "e2e/harness.h"

namespace {

using namespace calc::e2e;

struct Case {
    const char* name;
    std::string re, im;                  // as typed for A
    std::string written_re, written_im;  // as the program writes them
};

const std::string digits_400 = "1" + std::string(399, '0');

const Case cases[] = {
    // Zeros of both signs are written "0"; a sign and a bare point are part of a real.
    {"zeros_and_signs", "-0", "+5.", "0", "5"},
    // A point with no integer part; six digits after the point, not six significant.
    {"fractions", ".5", "-0.333333333333", "0.5", "-0.333333"},
    // Up to six decimals in fixed form, trailing zeros removed.
    {"fixed_form", "123.456789", "3.14159265358979", "123.456789", "3.141593"},
    // Estimated exponent -4 is still fixed form and keeps six decimals only.
    {"small_fixed", "0.0001", "0.00012345", "0.0001", "0.000123"},
    // Exact halfway cases, decided by the rounding term: up, then down.
    {"halfway", "0.0078125", "1.0078125", "0.007813", "1.007812"},
    // The rounding carry raises the exponent from -4 to -3, and carries into the units.
    {"carries", "0.00099999995", "0.99999995", "0.001", "1"},
    // Exponent -5 switches to exponent form with a two-digit exponent.
    {"exponent_form_small", "1e-05", "-1.2345678e-05", "1e-05", "-1.234568e-05"},
    // Many digits before the point stay in fixed form while the estimate allows it.
    {"wide_fixed", "999999.5", "1234567.891", "999999.5", "1234567.891"},
    // The carry gives eight digits before the point.
    {"carry_to_eight_digits", "9999999.9999999", "12345678", "10000000", "12345678"},
    // The form is chosen by the estimated exponent: 2^24 - 1 fixed, 2^24 exponent form.
    {"estimate_picks_the_form", "16777215", "16777216", "16777215", "1.677722e+07"},
    // The carry reaching 10 is brought back to 1; a mantissa from 10 to 20 in exponent
    // form writes its last digit truncated.
    {"exponent_form_rounding", "99999995", "123456789", "1e+08", "1.234567e+08"},
    // An exponent with leading zeros, and an exponent letter in capitals.
    {"exponent_spelling", "1e0005", "1E22", "100000", "1e+22"},
    // Beyond the double range: the largest double, sign kept, no fault.
    {"too_large", "1e309", "-1e99999999999", "1.797693e+308", "-1.797693e+308"},
    // A 400-digit integer and the largest double typed out.
    {"largest", digits_400, "1.7976931348623157e308", "1.797693e+308", "1.797693e+308"},
    // Just below 10^-264 the decimal estimate is two too high: the mantissa stays below 1.
    {"estimate_two_too_high", "9.995e-265", "1e-306", "0.9995e-264", "1e-306"},
    // Scales of -307 and below: any value close to the decimal is written like this; the
    // smallest normal and the smallest subnormal double come out of the writer exactly.
    {"below_the_scale", "5e-324", "2.2250738585072014e-308", "4.940656e-324", "2.225074e-308"},
    // Far below the double range, and zero digits with a huge scale: zeros, no fault.
    {"zero_far_out", "1e-400", "0e999", "0", "0"},
};

class Numbers : public testing::TestWithParam<Case> {};

TEST_P(Numbers, AreReadAndWritten) {
    const Case& c = GetParam();
    const std::string a = cat({"(", c.written_re, ", ", c.written_im, ")"});
    Result r = run_terminal(cat({"(", c.re, ",", c.im, ")\n(0,0)\n"}));
    EXPECT_EQ(on_screen(r.out), on_screen(cat({prompt_a, prompt_b, line(sum, a), line(difference, a),
                                               line(product, "(0, 0)"), fp_fault("Domain")})));
    EXPECT_EQ(ending(r), exited(3));
}

INSTANTIATE_TEST_SUITE_P(Typed, Numbers, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// The reader does not always give the nearest double: the power of ten is built by squaring
// in double and rounded twice. A - B between a number and the nearest double typed out
// shows the difference in units of the last place. Both imaginary parts are 1e300, so
// the product's 1e600 overflows and the run ends after A - B.
struct UlpCase {
    const char* name;
    const char* a_re;
    const char* b_re;
    const char* sum_re;
    const char* difference_re;
};

const UlpCase ulp_cases[] = {
    // 5e33 is read one unit (2^59) above the nearest double, 4.9999999999999997e33.
    {"one_unit_above_large", "5e33", "4.9999999999999997e33", "1e+34", "5.764608e+17"},
    // 41e-23 is read one unit (2^-124) above the nearest, 4.0999999999999999e-22.
    {"one_unit_above_small", "41e-23", "4.0999999999999999e-22", "8.2e-22", "4.701977e-38"},
    // 4293917803e-19: the quotient rounded twice lands one unit (2^-84) below the nearest.
    {"one_unit_below", "4293917803e-19", "4.2939178030000003e-10", "8.587836e-10", "-5.169879e-26"},
};

class Ulps : public testing::TestWithParam<UlpCase> {};

TEST_P(Ulps, ShowInTheDifference) {
    const UlpCase& c = GetParam();
    Result r = run_terminal(cat({"(", c.a_re, ",1e300)\n(", c.b_re, ",1e300)\n"}));
    EXPECT_EQ(on_screen(r.out),
              on_screen(cat({prompt_a, prompt_b, line(sum, cat({"(", c.sum_re, ", 2e+300)"})),
                             line(difference, cat({"(", c.difference_re, ", 0)"})),
                             fp_fault("Overflow")})));
    EXPECT_EQ(ending(r), exited(3));
}

INSTANTIATE_TEST_SUITE_P(Read, Ulps, testing::ValuesIn(ulp_cases),
                         [](const testing::TestParamInfo<UlpCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
