// fyl2x and fyl2xp1 of the software unit on the committed rows (cases.inc): hard cases
// that the fast path must leave to the wide one, exact products and midpoints, y log2(1 + 2^n)
// beside a midpoint, the range's ends, results beside the smallest normal. Each row checks
// its result, its flags and the path it takes, and again through the wide path alone where
// the approximations decide it; negating y negates the result.
#include <gtest/gtest.h>

#include <cstdint>

#include "x87/fp_constants.h"
#include "x87/soft/decided_rows.h"
#include "x87/soft/log2/traced.h"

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

soft::Decided run(const LogRow& row, bool skip_fast) {
    return traced(row.y, row.x, row.one_plus, skip_fast);
}

TEST(Log2Rows, EachGivesItsResultAndFlagsOnItsPath) {
    expect_rows_decided(rows, run);
}

TEST(Log2Rows, TheWidePathAloneAgreesOnEveryComputedRow) {
    expect_wide_path_alone_agrees(rows, run);
}

TEST(Log2Rows, NegatingYNegatesTheResult) {
    for (const LogRow& row : rows) {
        LogRow negated = row;
        negated.y.sign_exponent ^= 0x8000;
        negated.result.sign_exponent ^= 0x8000;
        unsigned flags = 0;
        soft::Decided d = run_row(negated, run, false, flags);
        expect_row_result(negated, d, flags);
    }
}

TEST(Log2Rows, EveryPathIsTaken) {
    bool taken[7] = {};
    for (const LogRow& row : rows) taken[static_cast<int>(row.path)] = true;
    for (Path p : {Path::exact, Path::beyond, Path::fast, Path::wide})
        EXPECT_TRUE(taken[static_cast<int>(p)]) << name(p);
}

}  // namespace
}  // namespace calc::test
