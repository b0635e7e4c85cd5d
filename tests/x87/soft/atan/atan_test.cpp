// fpatan of the software unit on its hard cases: every row's result, flags and the path
// that decides it (the exact and tiny quotients, the fast path, the wide path, the specials), and
// every row again through the wide path alone, which must agree wherever it is taken.
#include <gtest/gtest.h>

#include "x87/soft/atan/cases.h"
#include "x87/soft/decided_rows.h"

namespace calc::test {
namespace {

soft::Decided run(const AtanCase& c, bool skip_fast) {
    return soft::partial_arctangent_traced(extended_of(c.y), extended_of(c.x), skip_fast);
}

TEST(PartialArctangent, HardCasesGiveTheirResultFlagsAndPath) {
    expect_rows_decided(atan_cases, run);
}

TEST(PartialArctangent, TheWidePathAloneAgreesOnEveryComputedCase) {
    expect_wide_path_alone_agrees(atan_cases, run);
}

}  // namespace
}  // namespace calc::test
