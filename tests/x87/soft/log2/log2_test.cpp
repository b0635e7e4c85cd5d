// fyl2x and fyl2xp1 of the software unit on the committed rows (cases.inc): hard cases
// that the fast path must leave to the wide one, exact products and midpoints, y log2(1 + 2^n)
// beside a midpoint, the range's ends, results beside the smallest normal. Each row checks
// its result, its flags and the path it takes; negating y negates the result.
#include <gtest/gtest.h>

#include <cstdint>

#include "x87/fp_constants.h"
#include "x87/soft/log2/path.h"

namespace calc::test {
namespace {

struct LogRow {
    bool one_plus;  // fyl2xp1, else fyl2x
    Bits y;
    Bits x;
    Bits result;
    unsigned flags;
    Path path;
    const char* what;
};

const LogRow rows[] = {
#include "x87/soft/log2/cases.inc"
};

// The operation on the row's operands (y negated with `negate`): result and flags.
Bits run(const LogRow& row, bool negate, unsigned& flags) {
    unit::load_control_word(all_masked);
    unit::clear_exceptions();
    Bits y = row.y;
    if (negate) y.sign_exponent ^= 0x8000;
    Extended r = row.one_plus ? unit::y_log2_1p_x(extended_of(y), extended_of(row.x))
                              : unit::y_log2_x(extended_of(y), extended_of(row.x));
    flags = unit::status_word() & x87::exception_flags;
    return Bits{r.sign_exponent, r.significand};
}

TEST(Log2Rows, EachGivesItsResultAndFlags) {
    ControlWordKept kept;
    for (const LogRow& row : rows) {
        unsigned flags = 0;
        Bits got = run(row, false, flags);
        EXPECT_EQ(got.sign_exponent, row.result.sign_exponent) << row.what;
        EXPECT_EQ(got.significand, row.result.significand) << row.what;
        EXPECT_EQ(flags, row.flags) << row.what;
    }
}

TEST(Log2Rows, NegatingYNegatesTheResult) {
    ControlWordKept kept;
    for (const LogRow& row : rows) {
        unsigned flags = 0;
        Bits got = run(row, true, flags);
        EXPECT_EQ(got.sign_exponent, row.result.sign_exponent ^ 0x8000) << row.what;
        EXPECT_EQ(got.significand, row.result.significand) << row.what;
        EXPECT_EQ(flags, row.flags) << row.what;
    }
}

TEST(Log2Rows, EachTakesItsPathAndEveryPathIsTaken) {
    ControlWordKept kept;
    unit::load_control_word(all_masked);
    bool taken[5] = {};
    for (const LogRow& row : rows) {
        Path path = path_of(row.y, row.x, row.one_plus);
        EXPECT_EQ(static_cast<int>(path), static_cast<int>(row.path)) << row.what;
        taken[static_cast<int>(path)] = true;
    }
    for (Path p : {Path::exact, Path::beyond, Path::fast, Path::wide})
        EXPECT_TRUE(taken[static_cast<int>(p)]) << static_cast<int>(p);
}

}  // namespace
}  // namespace calc::test
