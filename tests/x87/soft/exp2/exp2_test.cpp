// f2xm1 of the software unit on its hard cases: every row's result, flags and the path
// that decides it (x = +-1, the fast path, the wide path, the specials and the operands out of the
// domain), and every row again through the wide path alone, which must agree wherever it is taken.
#include <gtest/gtest.h>

#include "x87/soft/exp2/cases.h"
#include "x87/fp_constants.h"

namespace calc::test {
namespace {

const char* name(Exp2Path p) {
    switch (p) {
        case Exp2Path::special:
            return "special";
        case Exp2Path::exact:
            return "exact";
        case Exp2Path::fast:
            return "fast";
        case Exp2Path::wide:
            return "wide";
        case Exp2Path::undecided:
            return "undecided";
    }
    return "?";
}

soft::Exp2Traced run(const Exp2Case& c, bool skip_fast, unsigned& flags) {
    soft::state.control = x87::initial_control_word;
    soft::state.status = 0;
    soft::Exp2Traced t = soft::exp2_minus_1_traced(
        Extended::from_parts(c.x.sign_exponent, c.x.significand), skip_fast);
    flags = soft::state.status & x87::exception_flags;
    return t;
}

TEST(Exp2Minus1, HardCasesGiveTheirResultFlagsAndPath) {
    for (const Exp2Case& c : exp2_cases) {
        unsigned flags = 0;
        soft::Exp2Traced t = run(c, false, flags);
        EXPECT_EQ(t.result.sign_exponent, c.result.sign_exponent) << c.what;
        EXPECT_EQ(t.result.significand, c.result.significand) << c.what;
        EXPECT_EQ(flags, c.flags) << c.what;
        EXPECT_STREQ(name(t.path), name(c.path)) << c.what;
    }
}

TEST(Exp2Minus1, TheWidePathAloneAgreesOnEveryComputedCase) {
    for (const Exp2Case& c : exp2_cases) {
        if (c.path != Exp2Path::fast && c.path != Exp2Path::wide) continue;
        unsigned flags = 0;
        soft::Exp2Traced t = run(c, true, flags);
        EXPECT_EQ(t.result.sign_exponent, c.result.sign_exponent) << c.what;
        EXPECT_EQ(t.result.significand, c.result.significand) << c.what;
        EXPECT_EQ(flags, c.flags) << c.what;
        EXPECT_STREQ(name(t.path), "wide") << c.what;
    }
}

}  // namespace
}  // namespace calc::test
