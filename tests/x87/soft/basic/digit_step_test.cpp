// The number writer's digit step on the software unit, d = trunc(m) and m = (m - d) x 10 in
// one operation, against the three general operations one after the other: the same digit,
// result bits and flags under every rounding control, and the same trap (at the same status
// word) when the precision exception is unmasked.
#include <gtest/gtest.h>

#include <cstdint>

#include "x87/fp_constants.h"
#include "x87/operand_patterns.h"
#include "x87/soft/basic/general.h"
#include "x87/soft/soft_unit.h"
#include "x87/soft/trap_capture.h"
#include "x87/unit_operations.h"

namespace calc::test {
namespace {

struct Step {
    std::int32_t digit = 0;
    Bits result;
    TrapOutcome outcome;
};

// The three operations of the step, by their general paths only.
std::int32_t reference_step(Extended& m) {
    std::int32_t d = soft::truncate_to_int_general(m);
    m = soft::multiply_general(soft::subtract_general(m, Extended(d)), Extended(10.0));
    return d;
}

template <typename Run>
Step run_step(std::uint16_t control, Bits m_bits, Run run) {
    static Step step;  // outlives the jump back
    step = Step{};
    static Extended m;
    m = from_bits<Extended>(m_bits);
    step.outcome = run_catching_trap(control, [&] {
        step.digit = run(m);
        step.result = bits_of(m);
    });
    return step;
}

void expect_same_step(std::uint16_t control, Bits m) {
    Step want = run_step(control, m, reference_step);
    Step got = run_step(control, m, [](Extended& x) { return unit::digit_step(x); });
    SCOPED_TRACE(::testing::Message() << std::hex << "control " << control << " m "
                                      << m.sign_exponent << ":" << m.significand);
    expect_same_outcome(got.outcome, want.outcome);
    if (!want.outcome.trapped) {
        EXPECT_EQ(got.digit, want.digit);
        EXPECT_EQ(got.result.sign_exponent, want.result.sign_exponent);
        EXPECT_EQ(got.result.significand, want.result.significand);
    }
}

constexpr std::uint64_t one = std::uint64_t{1} << 63;

const Bits mantissas[] = {
    {0x0000, 0},                   // +0: the digit 0, m stays +0
    {0x8000, 0},                   // -0: stays -0 under round to nearest, not under down
    {0x3FFF, one},                 // 1: exact, m - d is zero
    {0x4002, 0x9000000000000000},  // 9: the largest digit, exact
    {0x4000, 0xC000000000000001},  // 3 + 2^-62: a tiny fraction, normalised far up
    {0x3FFE, 0xFFFFFFFFFFFFFFFF},  // just below 1: digit 0, times ten rounds up a unit
    {0x3FFD, 0xCCCCCCCCCCCCCCCD},  // 0.4 (nearest): ten times it lies in [2, 4)
    {0x3FFE, 0xE000000000000004},  // ten times it ties (4 bits dropped), kept even: down
    {0x3FFE, 0xE00000000000000C},  // the same tie, kept odd: up to even
    {0x3FFE, 0xC000000000000002},  // a tie with 3 bits dropped (7.5 x 2^64), kept even
    {0x3FFE, 0xC000000000000006},  // the same, kept odd: up
    {0x4002, 0x9FFFFFFFFFFFFFFF},  // just below 10: fraction all ones, carry out of rounding
    {0x4002, 0xA000000000000000},  // 10: the mantissa's bound, digit 10
    {0xC001, 0xA000000000000005},  // -5 - 5 x 2^-61: a negative digit and fraction
    {0x401D, 0xFFFFFFFFFFFFFFFF},  // just below 2^31: the largest integer part taken
    {0x401E, one},                 // 2^31: past the integer range, invalid
    {0x3C00, one},                 // 2^-1023: far below 1, digit 0
    {0x0001, one},                 // the smallest normal: times ten still normal
    {0x0000, 0x0000000000000001},  // a denormal: the denormal flag of the subtraction
    {0x7FFF, one},                 // +infinity: invalid
    {0x7FFF, 0xC000000000000000},  // a quiet NaN
    {0x7FFF, 0xA000000000000000},  // a signalling NaN
    {0x4001, 0x4000000000000000},  // an unnormal (integer bit clear): unsupported, invalid
};

TEST(DigitStep, AsTheThreeOperationsOnEdgeMantissas) {
    for (std::uint16_t rounding : roundings) {
        for (Bits m : mantissas) {
            expect_same_step(static_cast<std::uint16_t>(all_masked | rounding), m);
            // The precision exception unmasked: the truncation's inexact result traps.
            expect_same_step(
                static_cast<std::uint16_t>((all_masked & ~x87::precision_flag) | rounding), m);
        }
    }
}

TEST(DigitStep, AsTheThreeOperationsOnPatternedMantissas) {
    OperandPatterns patterns(0xD161);
    for (int i = 0; i < 20000; ++i) {
        // Mostly the writer's range, from below 1 up to 20, and now and then anywhere.
        std::uint16_t field = patterns.below(4) == 0
                                  ? patterns.exponent_field()
                                  : static_cast<std::uint16_t>(0x3FF8 + patterns.below(12));
        std::uint16_t sign = patterns.below(4) == 0 ? 0x8000 : 0;
        Bits m{static_cast<std::uint16_t>(sign | field), patterns.significand()};
        std::uint16_t rounding = roundings[i % 4];
        expect_same_step(static_cast<std::uint16_t>(all_masked | rounding), m);
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
}  // namespace calc::test
