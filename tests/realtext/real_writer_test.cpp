// The program's own text form of real numbers, written through an output stream onto an
// in-memory device and compared byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "realtext/decimal_form.h"
#include "realtext/real_writer.h"
#include "streams/ostream.h"
#include "streams/handle_device.h"
#include "support/emulation.h"
#include "support/memory_streams.h"
#include "x87/extended.h"

namespace calc {
namespace {

using test::MemoryOutput;

std::string written(double x) {
    MemoryOutput capture;
    write_double(capture.stream, x);
    return capture.flushed();
}

struct RealCase {
    double value;
    const char* text;
};

// The texts for doubles under the program's settings: general notation, precision 6, no
// show point, no show sign.
const RealCase real_cases[] = {
    {0.0, "0"},                                  // zero: fixed form, zeros and point removed
    {-0.0, "0"},                                 // a negative zero gets no sign
    {1.0, "1"},                                  // the point and six zeros removed
    {-1.0, "-1"},                                // the sign is the prefix
    {0.5, "0.5"},                                // one digit after the point
    {-0.25, "-0.25"},                            // negative fraction
    {1.0 / 3.0, "0.333333"},                     // six digits after the point, not significant
    {2.0 / 3.0, "0.666667"},                     // last digit rounded up
    {0.1, "0.1"},                                // 0.1000000000000000055 loses its tail
    {123.456789, "123.456789"},                  // nine significant digits in fixed form
    {3.14159265358979, "3.141593"},              // rounded at the sixth decimal
    {0.0001, "0.0001"},                          // exponent -4 is still fixed form
    {0.00012345, "0.000123"},                    // fixed form keeps only 6 digits after the point
    {0.0078125, "0.007813"},                     // exact halfway: the sum lands above, rounded up
    {1.0078125, "1.007812"},                     // exact halfway: the sum falls short, rounded down
    {0.00099999995, "0.001"},                    // the carry raises the exponent from -4 to -3
    {1e-05, "1e-05"},                            // exponent -5: exponent form, two-digit exponent
    {9.99999e-05, "9.99999e-05"},                // trailing zero of the mantissa removed
    {-1.2345678e-05, "-1.234568e-05"},           // negative in exponent form
    {999999.5, "999999.5"},                      // fixed form with an exponent of 5
    {1234567.891, "1234567.891"},                // estimated exponent 6 below the true 7
    {9999999.9999999, "10000000"},               // the carry gives eight digits before the point
    {12345678.0, "12345678"},                    // estimated exponent 6: fixed form
    {16777215.0, "16777215"},                    // largest integer below 2^24 in fixed form
    {16777216.0, "1.677722e+07"},                // 2^24: estimated exponent 7, exponent form
    {99999995.0, "1e+08"},                       // the carry reaches exactly 10, back to 1
    {123456789.0, "1.234567e+08"},               // mantissa 12.3456789: last digit not rounded up
    {1e22, "1e+22"},                             // exponent form, zeros removed before the letter
    {1.7976931348623157e308, "1.797693e+308"},   // largest double: three-digit exponent
    {2.2250738585072014e-308, "2.225074e-308"},  // smallest normal double
    {5e-324, "4.940656e-324"},                   // smallest subnormal: normal once widened
    {0x1p-877, "0.992416e-264"},                 // estimate two too high: mantissa stays below 1
    {9.995e-265, "0.9995e-264"},                 // the same range; trailing zeros removed
    {0x1p-681, "0.996719e-205"},                 // the second such range
    {0.99999995, "1"},                           // carry into the integer part
    {-1e-300, "-1e-300"},                        // multiplication by a large power of ten
};

TEST(RealWriter, WritesTheTextOfEachDouble) {
    for (const RealCase& c : real_cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(written(c.value), c.text);
    }
}

// Each row is a value whose text comes out differently when that one step is rounded to
// double instead of being kept in extended precision.
const RealCase extended_cases[] = {
    // 10^323 by square and multiply: in double it overflows, giving "0e-322".
    {5e-324, "4.940656e-324"},
    // 10^299 rounded to double moves the product past the halfway point: "1.000001e-299".
    {0x1.ac9a8946d5e55p-994, "1e-299"},
    // The quotient by 10^7 rounded to double is 9.9999994999999995, too low for the rounding
    // term to carry: "9.999999e+07".
    {99999995.0, "1e+08"},
    // The multiplication by 10^294 rounded to double: "7.172835e-295".
    {0x1.d519ebe79c0c5p-978, "7.172836e-295"},
    // Mantissa 7.8125 plus T[3], just above 0.0005: in double the sum becomes
    // 7.8129999999999997, giving "0.007812".
    {0.0078125, "0.007813"},
    // 1.0078125 plus T[6], just below 5e-7: in double the sum becomes 1.0078130000000001,
    // giving "1.007813".
    {1.0078125, "1.007812"},
    // Each digit's remainder rounded to double moves the last digit down: "3.469134e-298".
    {0x1.d0a6a3a5347bfp-989, "3.469135e-298"},
};

TEST(RealWriter, EveryStepRunsInExtendedPrecision) {
    for (const RealCase& c : extended_cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(written(c.value), c.text);
    }
}

TEST(RealWriter, DecompositionKeepsTheEstimatedExponent) {
    // 12345678: k = 23, c = 6, so the mantissa lies above 10 and is left there.
    DecimalForm big = decompose(12345678.0);
    EXPECT_EQ(big.exponent, 6);
    EXPECT_GT(big.mantissa, 12.3456);
    EXPECT_LT(big.mantissa, 12.3457);
    // 2^-877: the single correction below 1 leaves the mantissa under 1.
    DecimalForm tiny = decompose((Extended)0x1p-877);
    EXPECT_EQ(tiny.exponent, -264);
    EXPECT_LT(tiny.mantissa, 1.0);
    // The sign is taken off and remembered; a negative zero is just zero.
    DecimalForm negative = decompose(-2.5);
    EXPECT_TRUE(negative.negative);
    EXPECT_EQ(negative.mantissa, 2.5);
    DecimalForm zero = decompose(-0.0);
    EXPECT_TRUE(zero.zero);
    EXPECT_FALSE(zero.negative);
}

TEST(RealWriter, PowersOfTenAreExactWhereExtendedHoldsThem) {
    // 5^27 < 2^64: exact in extended, not in double.
    EXPECT_EQ(extended_power_of_ten(27), Extended{1e13} * 1e14);
    EXPECT_EQ(extended_power_of_ten(0), 1.0);
}

struct FormatCase {
    std::uint32_t flags;
    std::int16_t precision;
    Extended value;
    const char* text;
};

// The settings the program never changes, which the writer still honours.
const FormatCase format_cases[] = {
    {show_point_format, 0, 1.0, "1.000000"},                      // trailing zeros kept
    {show_point_format, 0, Extended{1.0} / 1e5, "1.000000e-05"},  // kept in exponent form too
    {show_sign_format, 0, 2.5, "+2.5"},                           // sign on a positive value
    {show_sign_format, 0, 0.0, "0"},                              // never on a zero
    {show_sign_format, 0, -2.5, "-2.5"},                          // minus wins
    {uppercase_format, 0, Extended{1.0} / 1e5, "1E-05"},          // exponent letter
    {scientific_format, 0, 1.5, "1.5e+00"},                       // exponent form for any exponent
    {fixed_format, 0, Extended{1.0} / 1e5, "0.00001"},            // fixed form for any exponent
    {fixed_format, 0, Extended{1.0} / 1e7, "0"},                  // rounded away: bare zero
    {0, 3, Extended{1.0} / 3.0, "0.333"},                         // precision 3
    {0, -1, Extended{1.0} / 3.0, "0.333333"},                     // a negative precision stands for 6
    {0, 0, extended_power_of_ten(4000), "1e+4000"},               // extended range: four exponent digits
};

TEST(RealWriter, HonoursTheFormatSettings) {
    for (const FormatCase& c : format_cases) {
        SCOPED_TRACE(c.text);
        MemoryOutput capture;
        capture.stream.format.flags |= c.flags;
        capture.stream.format.precision = c.precision;
        write_real(capture.stream, c.value);
        EXPECT_EQ(capture.flushed(), c.text);
    }
}

TEST(RealWriter, TheSignIsTheFieldPrefix) {
    // Internal adjustment puts the fill between prefix and body: the sign must be the prefix.
    MemoryOutput capture;
    capture.stream.format.flags |= internal_format;
    capture.stream.format.width = 6;
    write_double(capture.stream, -1.5);
    write_double(capture.stream, -1.5);  // the width applied to one field only
    EXPECT_EQ(capture.flushed(), "-  1.5-1.5");
}

TEST(RealWriter, TextStaysWithinItsArea) {
    // Fixed notation on 2^400 asks for 121 digits and six decimals; the area holds 60.
    MemoryOutput capture;
    capture.stream.format.flags |= fixed_format;
    write_double(capture.stream, 0x1p400);
    std::string text = capture.flushed();
    EXPECT_EQ(text.size(), RealText::capacity);
    EXPECT_EQ(text.substr(0, 7), "2582249");
}

// A stream straight on handle 2, with every x87 exception masked except invalid operation,
// and the default action (end of the process) for the trap.
void write_on_error_handle_trapping_invalid(double x) {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigaction(SIGFPE, &action, nullptr);
    StreamBuf buf;
    streambuf_create_on(buf, handle_device(2), nullptr);
    OutputStream s;
    s.buf = &buf;
    unit::clear_exceptions();
    unit::load_control_word(x87::initial_control_word & ~x87::invalid_flag);
    write_double(s, x);
    _exit(0);
}

TEST(RealWriterDeathTest, NaNAndInfinityTrapBeforeAnyOutput) {
    // The harness itself: an ordinary value is written and the child ends normally.
    EXPECT_EXIT(write_on_error_handle_trapping_invalid(1.5), testing::ExitedWithCode(0), "^1\\.5$");
    // A NaN traps at the comparison with zero, an infinity at its first digit.
    EXPECT_EXIT(write_on_error_handle_trapping_invalid(__builtin_nan("")),
                testing::KilledBySignal(SIGFPE), test::nothing_before_the_signal);
    EXPECT_EXIT(write_on_error_handle_trapping_invalid(-__builtin_inf()),
                testing::KilledBySignal(SIGFPE), test::nothing_before_the_signal);
}

}  // namespace
}  // namespace calc
