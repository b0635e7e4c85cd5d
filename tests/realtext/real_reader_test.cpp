#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "realtext/real_reader.h"
#include "runtime/error_number.h"
#include "streams/istream.h"
#include "support/memory_streams.h"

namespace calc {
namespace {

using test::InputConsole;

constexpr std::uint64_t unchanged = 0xc004000000000000;  // -2.5, the target before the read
constexpr std::uint64_t largest = 0x7fefffffffffffff;    // M
constexpr std::uint64_t negative_largest = 0xffefffffffffffff;
constexpr unsigned good_state = 0;
constexpr unsigned failed = fail_flag;
constexpr unsigned failed_at_end = fail_flag | eof_flag;

struct ReadResult {
    std::uint64_t bits;
    unsigned state;
    std::string rest;
    std::int16_t error;
};

// One read of a real from a console holding `input`, with the error number cleared first.
ReadResult read_one(const std::string& input) {
    InputConsole console({input});
    error_number = 0;
    double target = std::bit_cast<double>(unchanged);
    read_real(console.in, target);
    return {std::bit_cast<std::uint64_t>(target), read_state(console.in.state), console.unread(),
            error_number};
}

struct ReaderCase {
    std::string input;
    std::uint64_t bits;
    unsigned state;
    std::string rest;  // left unread for the next operation
    bool range_error;  // error number 34
};

void check(const ReaderCase& c) {
    ReadResult r = read_one(c.input);
    std::string row = c.input.substr(0, 40);
    EXPECT_EQ(r.bits, c.bits) << row << std::hex << " got 0x" << r.bits;
    EXPECT_EQ(r.state, c.state) << row;
    EXPECT_EQ(r.rest, c.rest) << row;
    EXPECT_EQ(r.error, c.range_error ? range_error_code : 0) << row;
}

const ReaderCase grammar_cases[] = {
    {"1\n", 0x3ff0000000000000, good_state, "\n", false},
    {"+5\n", 0x4014000000000000, good_state, "\n", false},
    {"-0\n", 0x8000000000000000, good_state, "\n", false},  // a negative zero
    {".5\n", 0x3fe0000000000000, good_state, "\n", false},
    {"5.\n", 0x4014000000000000, good_state, "\n", false},        // the point is taken
    {"12abc\n", 0x4028000000000000, good_state, "abc\n", false},  // one character of look-ahead
    {"1e5x\n", 0x40f86a0000000000, good_state, "x\n", false},
    {"0x1A\n", 0x0000000000000000, good_state, "x1A\n", false},  // no hexadecimal form
    {"1e0005\n", 0x40f86a0000000000, good_state, "\n", false},
    {"5E-1\n", 0x3fe0000000000000, good_state, "\n", false},  // either letter, a signed exponent
    // Leading zeros of the exponent do not count towards its cap.
    {"1e00000000000000000005\n", 0x40f86a0000000000, good_state, "\n", false},
    // The exponent is mandatory after the letter: the letter and its sign stay taken.
    {"1e\n", unchanged, failed, "\n", false},
    {"1e+x\n", unchanged, failed, "x\n", false},
    // No digit at all: a sign or point is taken, the character that stopped is not.
    {".\n", unchanged, failed, "\n", false},
    {"- 5\n", unchanged, failed, " 5\n", false},
    {"x\n", unchanged, failed, "x\n", false},
    {"inf\n", unchanged, failed, "inf\n", false},
    {"nan\n", unchanged, failed, "nan\n", false},
    {std::string(1, '\0'), unchanged, failed, std::string(1, '\0'), false},
    // At the end of input: a number that ends there sets nothing; a failed scan adds eof.
    {"12", 0x4028000000000000, good_state, "", false},
    {"-", unchanged, failed_at_end, "", false},
    {"1e", unchanged, failed_at_end, "", false},
    {"1e-", unchanged, failed_at_end, "", false},
};

TEST(RealReader, Grammar) {
    for (const ReaderCase& c : grammar_cases) check(c);
}

const ReaderCase value_cases[] = {
    {"0.1\n", 0x3fb999999999999a, good_state, "\n", false},      // the nearest double
    {"123.456\n", 0x405edd2f1a9fbe77, good_state, "\n", false},  // the nearest double
    {"1e23\n", 0x44b52d02c7e14af6, good_state, "\n", false},     // the nearest double
    // One unit above the nearest (...7c03): 10^33 squared up in doubles.
    {"5e33\n", 0x46eed09bead87c04, good_state, "\n", false},
    // One unit above the nearest (...f478).
    {"41e-23\n", 0x3b7efa8daa17f479, good_state, "\n", false},
    // One unit below the nearest (...c725): the quotient is rounded twice.
    {"4293917803e-19\n", 0x3dfd81f0a968c724, good_state, "\n", false},
    // 1.0000000000000006e300; the nearest is 1.0000000000000001e300.
    {"1e300\n", 0x7e37e43c880075a0, good_state, "\n", false},
    // 1.0000000000000006e308; the nearest is 1e308 itself (...c8a0).
    {"1e308\n", 0x7fe1ccf385ebc8a3, good_state, "\n", false},
    // 9.9999999999999940e-307, the lowest scale the power of ten evaluates.
    {"1e-306\n", 0x0066789e3750f78d, good_state, "\n", false},
    // The range step looks at the scale, not the value: 10^-4 x 10^312 is 1e308.
    {"0.0001e312\n", 0x7fe1ccf385ebc8a3, good_state, "\n", false},
};

TEST(RealReader, ValuesOfTheScan) {
    for (const ReaderCase& c : value_cases) check(c);
}

const ReaderCase range_cases[] = {
    // Below M as text, but the product with the squared-up power of ten exceeds M.
    {"1.7976931348623156e308\n", largest, good_state, "\n", true},
    {"1e309\n", largest, good_state, "\n", true},  // scale above 308
    {"-1e309\n", negative_largest, good_state, "\n", true},
    {"10e308\n", largest, good_state, "\n", true},  // M / D below the power of ten
    {"1e99999999999\n", largest, good_state, "\n", true},
    {"1e493201\n", largest, good_state, "\n", true},
    // No scale at all: the digit value alone is beyond M when it is stored.
    {std::string(400, '9') + "\n", largest, good_state, "\n", true},
    {"-" + std::string(400, '9') + "\n", negative_largest, good_state, "\n", true},
    // Beyond M from a scale the power of ten does not evaluate: stored as M as well.
    {std::string(620, '9') + "e-307\n", largest, good_state, "\n", true},
};

TEST(RealReader, BeyondTheRangeOfADouble) {
    for (const ReaderCase& c : range_cases) check(c);
}

TEST(RealReader, ExponentDigitsBeyondTheCapAreTakenAndIgnored) {
    // 49320 zeros and a 1 after the point give the scale -49321. The exponent 493210
    // is read as 49321: its last digit comes when the exponent is no longer below 49320.
    // So the value is 1, where the full exponent would give M.
    std::string text = "0." + std::string(49320, '0') + "1e493210 \n";
    check({text, 0x3ff0000000000000, good_state, " \n", false});
    // At the cap exactly: after 4932 (below the cap) the 0 is still taken, after 49320
    // (not below it) the 5 is not, so the exponent 49320 meets the scale -49320.
    std::string at_cap = "0." + std::string(49319, '0') + "1e493205 \n";
    check({at_cap, 0x3ff0000000000000, good_state, " \n", false});
}

// Each row's value changes when the one step named is done in double precision.
const ReaderCase extended_cases[] = {
    // Digit folding: 22 digits are beyond a double's 53 bits but not the 64 of extended
    // (folded in doubles: ...f99c).
    {"784687121646900097861\n", 0x444544dc55d7f99b, good_state, "\n", false},
    // The division by P (divided in double, rounded once: ...c725).
    {"4293917803e-19\n", 0x3dfd81f0a968c724, good_state, "\n", false},
    // The multiplication by P (multiplied in double: ...fe41).
    {"8572260513285e20\n", 0x46c521db611dfe42, good_state, "\n", false},
    // The power of ten: each product rounded to a double (kept in extended: ...759c).
    {"1e300\n", 0x7e37e43c880075a0, good_state, "\n", false},
};

TEST(RealReader, EveryStepRunsInExtendedPrecision) {
    for (const ReaderCase& c : extended_cases) check(c);
}

// Scales of -307 and below, and zero digit values above 308: computed without the power
// of ten of the scan, to within one unit in the last place of the double nearest to
// D x 10^S (D as folded in extended), with no error number.
struct FarCase {
    std::string input;
    std::uint64_t nearest;
    bool exact;  // zeros must come out exactly, with the text's sign
};

const std::string pi_digits =
    "31415926535897932384626433832795028841971693993751058209749445923078164062862089986280348253"
    "421170679";

const FarCase far_cases[] = {
    {"1e-307", 0x0031fa182c40c60d, false},    // just below the scales the scan evaluates
    {"123e-310", 0x0008d83aff3e96b1, false},  // a subnormal
    {"1e-320", 0x00000000000007e8, false},    // a subnormal of few bits
    {"-1e-320", 0x80000000000007e8, false},   // the sign applies as usual
    {"0." + std::string(320, '0') + "1", 0x00000000000000ca, false},  // scale from the point
    // 404 digits with e-700: D leaves the double range, the scale the extended one.
    {pi_digits + pi_digits + pi_digits + pi_digits + "e-700", 0x02606fcdf123a739, false},
    {"1" + std::string(400, '0') + "e-400", 0x3ff0000000000000, false},
    {"1e-400", 0x0000000000000000, true},  // below half the smallest subnormal
    {"1e-5000", 0x0000000000000000, true},
    {"-1e-99999999999", 0x8000000000000000, true},  // the scale clamped at -493200
    {"0e999", 0x0000000000000000, true},            // zero digits above 308: no range error
    {"-0e999", 0x8000000000000000, true},
    {"-0.000e-999", 0x8000000000000000, true},
};

TEST(RealReader, ScalesThePowerOfTenDoesNotEvaluate) {
    for (const FarCase& c : far_cases) {
        std::string row = c.input.substr(0, 40);
        ReadResult r = read_one(c.input + "\n");
        EXPECT_EQ(r.state, good_state) << row;
        EXPECT_EQ(r.rest, "\n") << row;
        EXPECT_EQ(r.error, 0) << row;
        std::int64_t off = static_cast<std::int64_t>(r.bits - c.nearest);
        if (c.exact)
            EXPECT_EQ(r.bits, c.nearest) << row;
        else
            EXPECT_TRUE(off >= -1 && off <= 1) << row << std::hex << " got 0x" << r.bits;
    }
}

TEST(RealReader, NumberSpanningTwoRefills) {
    // 510 blanks: the digits straddle the end of the first 512 bytes.
    InputConsole console({std::string(510, ' ') + "1234\n"});
    double target = 0;
    read_real(console.in, target);
    EXPECT_EQ(target, 1234.0);
    EXPECT_EQ(console.memory.read_calls, 2u);
    EXPECT_EQ(console.unread(), "\n");
}

TEST(RealReader, DigitsOfBothPartsAcrossRequestsAndTheEndOfInput) {
    // The integer digits end a request, the fraction digits run over the next two.
    InputConsole console({"12", "3.2", "5", "e1 "});
    double target = 0;
    read_real(console.in, target);
    EXPECT_EQ(target, 1232.5);
    EXPECT_EQ(console.unread(), " ");

    // Digits up to the end of input: the read is still good.
    InputConsole last({"7", "0.0", "25"});
    read_real(last.in, target);
    EXPECT_EQ(target, 70.025);
    EXPECT_EQ(read_state(last.in.state), good_state);
    EXPECT_EQ(last.unread(), "");

    // Without a block every digit is a refill of its own.
    InputConsole bare({"40.5x"}, false);
    read_real(bare.in, target);
    EXPECT_EQ(target, 40.5);
    EXPECT_EQ(bare.unread(), "x");
}

TEST(RealReader, LeadingZerosOfEitherPartChangeNothing) {
    // Zeros before the first other digit, in the integer part and on into the fraction,
    // give the bits of the number without them; zeros after it are folded as usual.
    const std::pair<std::string, std::string> same[] = {
        {"000123.4500\n", "123.4500\n"},
        {"0.000012\n", ".000012\n"},
        {"-000.0700e2\n", "-.0700e2\n"},
        {"00100.0500\n", "100.0500\n"},
        {std::string(700, '0') + "1.5\n", "1.5\n"},  // across the end of the read area
        {"0." + std::string(600, '0') + "3e600\n", ".3\n"},
    };
    for (const auto& [padded, plain] : same) {
        ReadResult a = read_one(padded);
        ReadResult b = read_one(plain);
        EXPECT_EQ(a.bits, b.bits) << padded.substr(0, 40);
        EXPECT_EQ(a.state, b.state) << padded.substr(0, 40);
        EXPECT_EQ(a.rest, b.rest) << padded.substr(0, 40);
    }
    EXPECT_EQ(read_one("0000\n").bits, 0u);
    EXPECT_EQ(read_one("-0.000\n").bits, 0x8000000000000000u);
    EXPECT_EQ(read_one("000100\n").bits, std::bit_cast<std::uint64_t>(100.0));
}

struct RequestsCase {
    const char* what;
    std::vector<std::string> requests;  // what each read of the device delivers at most
    double value;
    unsigned state;
    std::string rest;
};

// Zeros that leave the value or the exponent as it is are passed over a read area at a
// time: the zeros here end at the end of an area, go on over several, or end with the
// input.
const RequestsCase zero_cases[] = {
    // Integer zeros over requests of one to three bytes.
    {"integer zeros", {"0", "000", "0001.5\n"}, 1.5, good_state, "\n"},
    // Zeros that fill an area exactly; the 7 comes with the next one.
    {"zeros to the end of an area", {std::string(512, '0'), "7\n"}, 7, good_state, "\n"},
    // Fraction zeros over three requests: each moves the scale.
    {"fraction zeros", {"0.", "000", "00", "25e7\n"}, 25, good_state, "\n"},
    // Exponent zeros over an area and the requests around it.
    {"exponent zeros", {"1e", std::string(512, '0'), "0002\n"}, 100, good_state, "\n"},
    {"negative exponent zeros", {"1e-0", "0", "3x"}, 1e-3, good_state, "x"},
    // Zeros that end with the input: still a number, and the stream stays good.
    {"zeros to the end of input", {"00", "0"}, 0, good_state, ""},
    {"exponent zeros to the end of input", {"5e00", "0"}, 5, good_state, ""},
    // Zeros that end at a character that is no digit.
    {"zeros then a letter", {"00x"}, 0, good_state, "x"},
    // The bytes next to the digits: 9 is folded after the zeros, / and : end the number.
    {"zeros then 9", {"009/"}, 9, good_state, "/"},
    {"zeros then a colon", {"00:"}, 0, good_state, ":"},
};

TEST(RealReader, ZerosAcrossAreasAndRequests) {
    for (const RequestsCase& c : zero_cases) {
        for (bool with_block : {true, false}) {
            InputConsole console(c.requests, with_block);
            double target = -2.5;
            read_real(console.in, target);
            EXPECT_EQ(target, c.value) << c.what;
            EXPECT_EQ(read_state(console.in.state), c.state) << c.what;
            EXPECT_EQ(console.unread(), c.rest)
                << c.what << (with_block ? "" : ", without a block");
        }
    }
}

TEST(RealReader, FailedStreamReadsNoMore) {
    InputConsole console({"x 5\n"});
    double a = 2.5, b = 2.5;
    read_real(read_real(console.in, a), b);
    EXPECT_EQ(a, 2.5);
    EXPECT_EQ(b, 2.5);
    EXPECT_EQ(console.unread(), "x 5\n");
}

}  // namespace
}  // namespace calc
