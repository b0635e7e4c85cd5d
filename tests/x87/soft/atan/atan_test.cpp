// fpatan of the software unit on its hard cases: every row's result, flags and the path
// that decides it (the exact and tiny quotients, the fast path, the wide path, the specials), and
// every row again through the wide path alone, which must agree wherever it is taken.
#include <gtest/gtest.h>

#include "x87/soft/atan/cases.h"
#include "x87/fp_constants.h"

namespace calc::test {
namespace {

const char* name(AtanPath p) {
    switch (p) {
        case AtanPath::special:
            return "special";
        case AtanPath::exact:
            return "exact";
        case AtanPath::tiny:
            return "tiny";
        case AtanPath::fast:
            return "fast";
        case AtanPath::wide:
            return "wide";
        case AtanPath::undecided:
            return "undecided";
    }
    return "?";
}

soft::AtanTraced run(const AtanCase& c, bool skip_fast, unsigned& flags) {
    soft::state.control = x87::initial_control_word;
    soft::state.status = 0;
    soft::AtanTraced t = soft::partial_arctangent_traced(
        Extended::from_parts(c.y.sign_exponent, c.y.significand),
        Extended::from_parts(c.x.sign_exponent, c.x.significand), skip_fast);
    flags = soft::state.status & x87::exception_flags;
    return t;
}

TEST(PartialArctangent, HardCasesGiveTheirResultFlagsAndPath) {
    for (const AtanCase& c : atan_cases) {
        unsigned flags = 0;
        soft::AtanTraced t = run(c, false, flags);
        EXPECT_EQ(t.result.sign_exponent, c.result.sign_exponent) << c.what;
        EXPECT_EQ(t.result.significand, c.result.significand) << c.what;
        EXPECT_EQ(flags, c.flags) << c.what;
        EXPECT_STREQ(name(t.path), name(c.path)) << c.what;
    }
}

TEST(PartialArctangent, TheWidePathAloneAgreesOnEveryComputedCase) {
    for (const AtanCase& c : atan_cases) {
        if (c.path != AtanPath::fast && c.path != AtanPath::wide) continue;
        unsigned flags = 0;
        soft::AtanTraced t = run(c, true, flags);
        EXPECT_EQ(t.result.sign_exponent, c.result.sign_exponent) << c.what;
        EXPECT_EQ(t.result.significand, c.result.significand) << c.what;
        EXPECT_EQ(flags, c.flags) << c.what;
        EXPECT_STREQ(name(t.path), "wide") << c.what;
    }
}

}  // namespace
}  // namespace calc::test
