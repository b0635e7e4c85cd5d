// fyl2x and fyl2xp1 against MPFR on patterned operands (operands.h): a fixed draw of
// 60,000 per operation, about a second, where the host's MPFR is found. Each result and its
// flags, and both paths' approximations against their stated error bounds. The large run
// is log2_run's, by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "x87/fp_constants.h"
#include "x87/soft/log2/operands.h"
#include "x87/soft/log2/traced.h"
#include "x87/soft/soft_unit.h"

namespace calc::test {
namespace {

constexpr int operands_per_operation = 60000;

// Whether both paths' approximations lie within their bounds of the true value; the largest
// share of a bound an error takes goes to `share`.
bool within_bounds(Bits y, Bits x, bool one_plus, double& share) {
    soft::logarithm::Argument argument;
    if (!argument_for(y, x, one_plus, argument)) return true;
    mpfr_t truth;
    mpfr_init2(truth, reference_bits);
    true_log2(truth, y, x, one_plus);
    soft::Approximation f = soft::logarithm::fast_approximation(unpacked(y), argument);
    soft::WideApproximation w = soft::logarithm::wide_approximation(unpacked(y), argument);
    const soft::u128 wide_words[] = {w.m.high, w.m.low};
    double fast_units = distance_in_units(truth, f.negative, f.e, &f.m, 1);
    double wide_units = distance_in_units(truth, w.negative, w.e, wide_words, 2);
    mpfr_clear(truth);
    auto fast_share = fast_units / static_cast<double>(f.error);
    auto wide_share = wide_units / static_cast<double>(w.error);
    share = fast_share > share ? fast_share : share;
    share = wide_share > share ? wide_share : share;
    return fast_share < 1 && wide_share < 1;
}

void check_against_mpfr(bool one_plus, std::uint64_t seed) {
    ControlWordKept kept;
    LogOperands operands(seed);
    int wrong = 0;
    double share = 0;
    for (int i = 0; i < operands_per_operation && wrong < 10; ++i) {
        Bits x = one_plus ? operands.x_of_log2_1p() : operands.x_of_log2();
        if (!one_plus && x.sign_exponent == 0x3FFF && x.significand == std::uint64_t{1} << 63)
            continue;  // log2 1 is no approximation
        Bits y = operands.y_for(x, one_plus);
        Expected want = reference_log2(y, x, one_plus);
        unit::load_control_word(all_masked);
        unit::clear_exceptions();
        Extended r = one_plus ? unit::y_log2_1p_x(extended_of(y), extended_of(x))
                              : unit::y_log2_x(extended_of(y), extended_of(x));
        unsigned flags = unit::status_word() & x87::exception_flags;
        bool same = r.sign_exponent == want.result.sign_exponent &&
                    r.significand == want.result.significand && flags == want.flags;
        bool bounded = within_bounds(y, x, one_plus, share);
        if (!same || !bounded) ++wrong;
        EXPECT_TRUE(bounded) << std::hex << "y " << y.sign_exponent << ":" << y.significand << " x "
                             << x.sign_exponent << ":" << x.significand
                             << ": an approximation beyond its error bound";
        EXPECT_TRUE(same) << std::hex << "y " << y.sign_exponent << ":" << y.significand << " x "
                          << x.sign_exponent << ":" << x.significand << ": got " << r.sign_exponent
                          << ":" << r.significand << " flags " << flags << ", want "
                          << want.result.sign_exponent << ":" << want.result.significand
                          << " flags " << want.flags;
    }
    std::printf("largest share of an error bound taken: %.3g\n", share);
}

TEST(Log2AgainstMpfr, Fyl2xOnPatternedOperands) {
    check_against_mpfr(false, 17);
}

TEST(Log2AgainstMpfr, Fyl2xp1OnPatternedOperands) {
    check_against_mpfr(true, 18);
}

}  // namespace
}  // namespace calc::test
