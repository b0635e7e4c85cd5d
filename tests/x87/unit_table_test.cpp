// The instruction tables against the unit of this build: every row's result bits and
// exception flags, with everything masked, under the row's rounding control. On the x87 the rows give back what it gave when
// they were made; the software unit must give the same, except for the transcendental rows
// where the x87 is not correctly rounded, and there the correctly rounded result.
#include "x87/unit_table.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "x87/extended.h"
#include "x87/fp_constants.h"
#include "x87/unit_operations.h"

namespace calc::test {
namespace {

const UnitRow rows[] = {
#include "x87/unit_table.inc"
};

#if CALC_SOFTWARE_UNIT
constexpr bool software = true;
#else
constexpr bool software = false;
#endif

TEST(UnitTable, EveryRowGivesItsResultAndFlags) {
    ControlWordKept kept;
    int index = 0;
    for (const UnitRow& row : rows) {
        unit::load_control_word(static_cast<std::uint16_t>(all_masked | row.rounding));
        unit::clear_exceptions();
        Bits got = run_on_unit(row.op, row.a, row.b);
        unsigned flags = unit::status_word() & x87::exception_flags;
        Bits want = software ? row.correctly_rounded : row.hardware;
        EXPECT_EQ(got.sign_exponent, want.sign_exponent) << "row " << index << ": " << row.what;
        EXPECT_EQ(got.significand, want.significand) << "row " << index << ": " << row.what;
        EXPECT_EQ(flags, row.flags) << "row " << index << ": " << row.what;
        ++index;
    }
}

}  // namespace
}  // namespace calc::test
