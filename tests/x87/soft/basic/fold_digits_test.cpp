// The number reader's digit fold on the software unit, d = d x 10 + digit for each digit of
// a span, against the two general operations per digit: the same result bits and flags
// under every rounding control, and the same trap (at the same status word) when the
// precision exception is unmasked or the value overflows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "x87/fp_constants.h"
#include "x87/operand_patterns.h"
#include "x87/soft/basic/general.h"
#include "x87/soft/soft_unit.h"
#include "x87/soft/trap_capture.h"
#include "x87/unit_operations.h"

namespace calc::test {
namespace {

struct Fold {
    Bits result;
    TrapOutcome outcome;
};

Extended reference_fold(Extended d, const std::string& digits) {
    for (char c : digits)
        d = soft::add_general(soft::multiply_general(d, Extended(10.0)), Extended(std::int32_t{c - '0'}));
    return d;
}

template <typename Run>
Fold run_fold(std::uint16_t control, Bits d_bits, const std::string& digits, Run run) {
    static Fold fold;  // outlives the jump back
    fold = Fold{};
    fold.outcome = run_catching_trap(
        control, [&] { fold.result = bits_of(run(from_bits<Extended>(d_bits), digits)); });
    return fold;
}

void expect_same_fold(std::uint16_t control, Bits d, const std::string& digits) {
    Fold want = run_fold(control, d, digits, reference_fold);
    Fold got = run_fold(control, d, digits, [](Extended x, const std::string& s) {
        return unit::fold_digits(x, s.data(), s.size());
    });
    SCOPED_TRACE(::testing::Message() << std::hex << "control " << control << " d "
                                      << d.sign_exponent << ":" << d.significand << " digits "
                                      << digits);
    expect_same_outcome(got.outcome, want.outcome);
    if (!want.outcome.trapped) {
        EXPECT_EQ(got.result.sign_exponent, want.result.sign_exponent);
        EXPECT_EQ(got.result.significand, want.result.significand);
    }
}

constexpr std::uint64_t one = std::uint64_t{1} << 63;
const std::string long_digits = "31415926535897932384626433832795028841971693993751058209749445923";

struct Case {
    Bits d;
    std::string digits;
};

const Case cases[] = {
    {{0x0000, 0}, ""},                                  // nothing to fold: d unchanged
    {{0x8000, 0}, ""},                                  // -0 unchanged, not made +0
    {{0x8000, 0}, "0"},                                 // -0 x 10 + 0: +0 to nearest, -0 down
    {{0x0000, 0}, "7"},                                 // the first digit of a number
    {{0x0000, 0}, "18446744073709551615"},              // 2^64 - 1: the integer fold's end
    {{0x0000, 0}, "1844674407370955161"},               // just at the integer bound
    {{0x0000, 0}, "18446744073709551616"},              // 2^64: one past, a rounded product
    {{0x0000, 0}, "100000000000000000000000000000000"}, // 10^32: exact digits, lost bits
    {{0x0000, 0}, "99999999999999999999999999999999"},  // all nines: carries in the rounding
    {{0x0000, 0}, long_digits},                         // through every phase
    {{0x3FFF + 61, one}, "5"},                          // 2^61: an integer past the bound
    {{0x3FFF + 60, one | 1}, "5"},                      // not an integer: no integer fold
    {{0x3FFF + 64, ~std::uint64_t{0}}, "9999"},         // just below 2^65: the sum near
    {{0x3FFF + 65, one}, "9999"},                       // 2^65: the digit below half a unit
    {{0x3FFF + 65, ~std::uint64_t{0}}, "0000"},         // all ones: x 10 rounds up a unit
    {{0x3FFF + 70, 0xCCCCCCCCCCCCCCCC}, "00000000"},    // s + s/4 just below 2^64: no carry
    {{0x3FFF + 70, 0xCCCCCCCCCCCCCCCD}, "00000000"},    // just at it: the halved branch
    {{0x3FFF + 70, 0xCCCCCCCCCCCCCCCE}, "00000000"},    // a tie in the quarters, kept even
    {{0x3FFF + 70, 0xE000000000000004}, "00000000"},    // a tie in the eighths
    {{0x3FFF + 70, one}, "00000000"},                   // an exact power: no flag from zeros
    {{0xC000 + 70, one}, "123"},                        // negative: digits taken off
    {{0xBFFF + 65, one}, "9"},                          // -2^65 + 9: into the binade below
    {{0x7FF0, 0xA000000000000000}, "0000000000"},       // near the top: overflow, its trap
    {{0x7FFA, one}, "1"},                               // the last exponent with room
    {{0x7FFB, one}, "11"},                              // no room: digit by digit
    {{0x0001, one}, "12"},                              // the smallest normal
    {{0x0000, 0x0000000000000001}, "3"},                // a denormal: its flag
    {{0x7FFF, one}, "1"},                               // +infinity stays infinite
    {{0x7FFF, 0xA000000000000000}, "1"},                // a signalling NaN: invalid
};

TEST(FoldDigits, AsTheTwoOperationsPerDigitOnEdgeValues) {
    for (std::uint16_t rounding : roundings) {
        for (const Case& c : cases) {
            expect_same_fold(static_cast<std::uint16_t>(all_masked | rounding), c.d, c.digits);
            // The precision exception unmasked: the first inexact step traps.
            expect_same_fold(
                static_cast<std::uint16_t>((all_masked & ~x87::precision_flag) | rounding), c.d,
                c.digits);
        }
    }
}

TEST(FoldDigits, AsTheTwoOperationsPerDigitOnPatternedValues) {
    OperandPatterns patterns(0xF01D);
    for (int i = 0; i < 4000; ++i) {
        // Mostly a number's own course: from 0 or a value the digits made, now and then
        // anything; spans of up to 80 digits, some of them runs of zeros.
        Bits d{0, 0};
        switch (patterns.below(4)) {
            case 0: break;
            case 1: d = patterns.operand(); break;
            default:
                d = Bits{static_cast<std::uint16_t>(0x3FFF + patterns.below(140)),
                         patterns.significand() | one};
        }
        std::string digits;
        auto length = patterns.below(80);
        bool zeros = patterns.below(4) == 0;
        for (std::uint64_t k = 0; k < length; ++k)
            digits += zeros ? '0' : static_cast<char>('0' + patterns.below(10));
        std::uint16_t rounding = roundings[i % 4];
        expect_same_fold(static_cast<std::uint16_t>(all_masked | rounding), d, digits);
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
}  // namespace calc::test
