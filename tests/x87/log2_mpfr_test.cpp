// fyl2x and fyl2xp1 against MPFR on patterned operands (log2_operands.h): a fixed draw of
// 60,000 per operation, about a second, where the host's MPFR is found. The large run is
// log2_run's, by hand.
#include <gtest/gtest.h>

#include <cstdint>

#include "x87/fp_constants.h"
#include "x87/log2_operands.h"
#include "x87/soft/soft_unit.h"

namespace calc::test {
namespace {

// The low bits mask all six exceptions, so a bad operand yields a result and a flag instead of a
// trap. Bits 8 and 9 ask for 64-bit precision, and the rounding bits, 10 and 11, are clear for
// to-nearest, the one mode the reference rounds in.
constexpr std::uint16_t all_masked = 0x137F;
constexpr int operands_per_operation = 60000;

Extended extended_of(Bits b) {
    return Extended::from_parts(b.sign_exponent, b.significand);
}

// One seed fixes the whole draw, so a failure recurs on the next run. The loop ends early at ten
// mismatches, which bounds the output.
void check_against_mpfr(bool one_plus, std::uint64_t seed) {
    std::uint16_t saved = unit::control_word();
    LogOperands operands(seed);
    int wrong = 0;
    for (int i = 0; i < operands_per_operation && wrong < 10; ++i) {
        Bits x = one_plus ? operands.x_of_log2_1p() : operands.x_of_log2();
        // expected_of sets the precision flag on every result, which the exact zero of log2 1 does
        // not raise, so this operand is skipped before any y is drawn.
        if (!one_plus && x.sign_exponent == 0x3FFF && x.significand == std::uint64_t{1} << 63)
            continue;  // log2 1 is no approximation
        Bits y = operands.y_for(x, one_plus);
        Expected want = reference_log2(y, x, one_plus);
        unit::load_control_word(all_masked);
        // Flags are sticky: those left by the previous operand would be counted as this one's.
        unit::clear_exceptions();
        Extended r = one_plus ? unit::y_log2_1p_x(extended_of(y), extended_of(x))
                              : unit::y_log2_x(extended_of(y), extended_of(x));
        unsigned flags = unit::status_word() & x87::exception_flags;
        bool same = r.sign_exponent == want.result.sign_exponent &&
                    r.significand == want.result.significand && flags == want.flags;
        if (!same) ++wrong;
        EXPECT_TRUE(same) << std::hex << "y " << y.sign_exponent << ":" << y.significand
                          << " x " << x.sign_exponent << ":" << x.significand << ": got "
                          << r.sign_exponent << ":" << r.significand << " flags " << flags
                          << ", want " << want.result.sign_exponent << ":"
                          << want.result.significand << " flags " << want.flags;
    }
    unit::load_control_word(saved);
    unit::clear_exceptions();
}

TEST(Log2AgainstMpfr, Fyl2xOnPatternedOperands) {
    check_against_mpfr(false, 17);
}

TEST(Log2AgainstMpfr, Fyl2xp1OnPatternedOperands) {
    check_against_mpfr(true, 18);
}

}  // namespace
}  // namespace calc::test
