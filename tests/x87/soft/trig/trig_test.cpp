// fsin and fcos of the software unit on rows chosen for each of its paths: the correctly
// rounded result under every rounding mode and the flags, and that the row takes the path
// it was built for (a hard row that the fast path decided would not test the wide one).
#include <gtest/gtest.h>

#include <cstdint>

#include "x87/extended.h"
#include "x87/fp_constants.h"
#include "x87/soft/basic/constants.h"
#include "x87/soft/path_name.h"
#include "x87/soft/trig/cases.h"
#include "x87/soft/trig/paths.h"
#include "x87/soft/trig/tables.h"
#include "x87/unit_operations.h"

namespace calc::test {
namespace {

const TrigRow rows[] = {
#include "x87/soft/trig/cases.inc"
};

Extended run(const TrigRow& row) {
    Extended x = Extended::from_parts(row.x.sign_exponent, row.x.significand);
    return row.cosine ? unit::cosine(x) : unit::sine(x);
}

class TrigRows : public ::testing::Test {
  private:
    ControlWordKept kept_;
};

TEST_F(TrigRows, ResultsAndFlagsUnderEveryRoundingMode) {
    for (const TrigRow& row : rows) {
        const Bits want[4] = {row.nearest, row.down, row.up, row.chop};
        for (unsigned mode = 0; mode < 4; ++mode) {
            unit::load_control_word(static_cast<std::uint16_t>(all_masked | mode << 10));
            unit::clear_exceptions();
            Bits got = bits_of(run(row));
            unsigned flags = unit::status_word() & x87::exception_flags;
            EXPECT_EQ(got.sign_exponent, want[mode].sign_exponent)
                << row.what << ", rounding " << mode;
            EXPECT_EQ(got.significand, want[mode].significand) << row.what << ", rounding " << mode;
            EXPECT_EQ(flags, row.flags[mode]) << row.what << ", rounding " << mode;
        }
    }
}

soft::Decided traced(const TrigRow& row, bool skip_fast) {
    Extended x = Extended::from_parts(row.x.sign_exponent, row.x.significand);
    return row.cosine ? soft::cosine_traced(x, skip_fast) : soft::sine_traced(x, skip_fast);
}

TEST_F(TrigRows, EachRowTakesItsPath) {
    unit::load_control_word(all_masked);
    for (const TrigRow& row : rows) {
        unit::clear_exceptions();
        soft::Decided d = traced(row, false);
        EXPECT_STREQ(name(d.path), name(row.path)) << row.what;
        EXPECT_EQ(bits_of(d.result).sign_exponent, row.nearest.sign_exponent) << row.what;
        EXPECT_EQ(bits_of(d.result).significand, row.nearest.significand) << row.what;
    }
}

// The wide path, run on every row the approximations decide, gives the correctly rounded
// result and the flags under every mode too: so its sine, which no committed row leaves
// undecided to it, is checked on every processor.
TEST_F(TrigRows, WidePathOnEveryRow) {
    for (const TrigRow& row : rows) {
        if (row.path != Path::fast && row.path != Path::wide) continue;
        const Bits want[4] = {row.nearest, row.down, row.up, row.chop};
        for (unsigned mode = 0; mode < 4; ++mode) {
            unit::load_control_word(static_cast<std::uint16_t>(all_masked | mode << 10));
            unit::clear_exceptions();
            soft::Decided d = traced(row, true);
            Bits got = bits_of(d.result);
            EXPECT_STREQ(name(d.path), "wide") << row.what << ", rounding " << mode;
            EXPECT_EQ(got.sign_exponent, want[mode].sign_exponent)
                << row.what << ", rounding " << mode;
            EXPECT_EQ(got.significand, want[mode].significand) << row.what << ", rounding " << mode;
            EXPECT_EQ(unit::status_word() & x87::exception_flags, row.flags[mode])
                << row.what << ", rounding " << mode;
        }
    }
}

// Every path is reached by some row, so none of them goes untested.
TEST(TrigRowsCover, EveryPath) {
    bool seen[7] = {};
    for (const TrigRow& row : rows) seen[static_cast<int>(row.path)] = true;
    for (Path p : {Path::special, Path::exact, Path::tiny, Path::fast, Path::wide})
        EXPECT_TRUE(seen[static_cast<int>(p)]) << name(p);
}

// The reduction's P is the unit's own 66-bit pi, halved, as its constant load has it.
TEST(TrigReduction, HalfPiIsTheUnitsPi) {
    const soft::Constant& p = soft::pi_constant;
    EXPECT_EQ(p.sign_exponent, 0x4000);  // p in [2, 4): p / 2 in units of 2^-65 is its 66 bits
    EXPECT_TRUE(soft::trig::half_pi_units == (soft::u128{p.significand} << 2 | p.extra));
}

// The reduction's quadrant and sign on operands whose reduced argument is known: r is
// x 2^65 - k P in units of 2^-65, with P = 0x3243F6A8885A308D3 (p / 2).
TEST(TrigReduction, QuadrantSignAndFunction) {
    struct Case {
        bool cosine;
        Bits x;
        bool takes_cosine;
        bool negative;
        const char* what;
    };
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    const Case cases[] = {
        {false, {0x3FFD, top}, false, false, "sin 1/4: no reduction"},
        {false, {0xBFFD, top}, false, true, "sin -1/4: the sign of x"},
        {true, {0xBFFD, top}, true, false, "cos -1/4: even"},
        {false, {0x3FFF, top}, true, false, "sin 1: k = 1, cos t"},
        {true, {0x3FFF, top}, false, false, "cos 1: k = 1, r < 0: -sin(-t) = sin t"},
        {true, {0x3FFF, 0xC000000000000000}, false, false, "cos 1.5: k = 1, r < 0: -sin(-t)"},
        {false, {0x4000, top}, true, false, "sin 2: k = 1, r > 0, cos t"},
        {false, {0x4000, 0xC000000000000000}, false, false, "sin 3: k = 2, r < 0: -sin(-t)"},
        {false, {0x4001, top}, true, true, "sin 4: k = 3, r < 0: -cos t"},
        {true, {0x4000, 0xC000000000000000}, true, true, "cos 3: k = 2: -cos t"},
        {false, {0x4001, 0x9000000000000000}, true, true, "sin 4.5: k = 3: -cos t"},
        {true, {0x4001, 0x9000000000000000}, false, true, "cos 4.5: k = 3, r < 0: sin(-t)"},
        {true, {0x4001, 0xE000000000000000}, true, false, "cos 7: k = 4, cos t"},
    };
    for (const Case& c : cases) {
        Extended x = Extended::from_parts(c.x.sign_exponent, c.x.significand);
        soft::TrigArgument a = soft::reduce_trig(x, c.cosine);
        EXPECT_EQ(a.cosine, c.takes_cosine) << c.what;
        EXPECT_EQ(a.negative, c.negative) << c.what;
    }
}

}  // namespace
}  // namespace calc::test
