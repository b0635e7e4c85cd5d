// f2xm1 of the software unit on its hard cases: every row's result, flags and the path
// that decides it (x = +-1, the fast path, the wide path, the specials and the operands out of the
// domain), and every row again through the wide path alone, which must agree wherever it is taken;
// and the fast path's reduction x = k/64 + r on both sides of every point where k steps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "x87/soft/decided_rows.h"
#include "x87/soft/exp2/bounds.h"
#include "x87/soft/exp2/cases.h"
#include "x87/soft/exp2/paths.h"

namespace calc::test {
namespace {

soft::Decided run(const Exp2Case& c, bool skip_fast) {
    return soft::exp2_minus_1_traced(extended_of(c.x), skip_fast);
}

TEST(Exp2Minus1, HardCasesGiveTheirResultFlagsAndPath) {
    expect_rows_decided(exp2_cases, run);
}

TEST(Exp2Minus1, TheWidePathAloneAgreesOnEveryComputedCase) {
    expect_wide_path_alone_agrees(exp2_cases, run);
}

// k = round(64 x) keeps |r| within 1/128 (the series' range): at each midpoint (2k + 1)/128,
// where k steps, and a little on either side, and at the ends of the table's range; r is
// what is left of x, exactly.
TEST(Exp2Minus1, TheTableReductionKeepsRWithinItsBound) {
    const double beside[] = {-0x1p-40, 0, 0x1p-40};
    std::vector<double> xs = {0x1p-7, -0x1p-7, 1 - 0x1p-53, -(1 - 0x1p-53)};
    for (int k = -64; k < 64; ++k)
        for (double d : beside) xs.push_back((2 * k + 1) / 128.0 + d);
    for (double x : xs) {
        if (std::fabs(x) < 0x1p-7 || std::fabs(x) >= 1) continue;
        soft::Unpacked u = soft::unpack(Extended(x));
        soft::Exp2TableReduction t = soft::exp2_table_reduction(u);
        EXPECT_LE(t.r < 0 ? -t.r : t.r, soft::exp2::k_rounding_bound) << x;
        // x 2^124 = k 2^118 + r, exactly.
        EXPECT_EQ(std::ldexp(static_cast<double>(t.k), 118) + static_cast<double>(t.r),
                  std::ldexp(x, 124))
            << x;
    }
}

}  // namespace
}  // namespace calc::test
