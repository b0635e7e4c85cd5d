// The rounding test of the transcendental operations: an approximation decides the result
// exactly when no 64-bit value and no point halfway between two lies within its error,
// and then the result is the approximation's own rounding, with its flags.
//
// m is in units of its lowest bit with bit 127 (or 255) set: the 64-bit values sit on
// multiples of 2^64 (2^192), the halfway points between them on odd multiples of 2^63
// (2^191); the rows place the approximation and its error beside both.
#include "x87/soft/core/fixed.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "x87/extended.h"
#include "x87/fp_constants.h"
#include "x87/unit_operations.h"

namespace calc::soft {
namespace {

constexpr u128 bit(int n) {
    return u128{1} << n;
}
constexpr u128 top = bit(127);

struct Wanted {
    bool decided;
    test::Bits result;  // when decided
    unsigned flags;     // raised, when decided
};

// A row's outcome against what it wants: undecided, nothing raised; decided, the result
// and its flags.
void expect_outcome(const Wanted& want, bool decided, Extended result, const char* what) {
    EXPECT_EQ(decided, want.decided) << what;
    if (!decided) {
        EXPECT_EQ(state.status & x87::exception_flags, 0u) << what;
        return;
    }
    EXPECT_EQ(result.sign_exponent, want.result.sign_exponent) << what;
    EXPECT_EQ(result.significand, want.result.significand) << what;
    EXPECT_EQ(state.status & x87::exception_flags, want.flags) << what;
}

struct Narrow {
    bool negative;
    std::int32_t e;
    u128 m;
    u128 error;
    Wanted want;
    const char* what;
};

// 1 + k/2^64 for the 64-bit value k units above 1 (or halfway when the grid point is odd).
const Narrow narrow_rows[] = {
    // A quarter unit above the halfway point 1 + 2.5 units, the error just short of it: up.
    {false,
     0,
     top + 5 * bit(63) + bit(62),
     bit(62) - 1,
     {true, {0x3FFF, 0x8000000000000003}, 0x20},
     "between a halfway point and a value, the error short of both"},
    // The same interval, an error that reaches the halfway point below.
    {false,
     0,
     top + 5 * bit(63) + bit(62),
     bit(62) + 1,
     {false, {}, 0},
     "an error reaching over the halfway point"},
    // Just above a halfway point, the error reaching over it: a tie by the 64-bit grid, not
    // by a coarser one.
    {false,
     0,
     top + 5 * bit(63) + bit(40),
     bit(41),
     {false, {}, 0},
     "a halfway point within the error"},
    // Just above a 64-bit value, the error reaching over it.
    {false, 0, top + 4 * bit(63) + bit(40), bit(41), {false, {}, 0}, "a value within the error"},
    // The interval is open: its lower end on the halfway point leaves it outside.
    {false,
     0,
     top + 5 * bit(63) + bit(40),
     bit(40),
     {true, {0x3FFF, 0x8000000000000003}, 0x20},
     "the lower end on a halfway point"},
    // Its upper end on a value, likewise.
    {true,
     0,
     top + 6 * bit(63) - bit(40),
     bit(40),
     {true, {0xBFFF, 0x8000000000000003}, 0x20},
     "the upper end on a value, negative"},
    // An interval reaching below the binade's first value, or above its last.
    {false, 0, top + 3, 4, {false, {}, 0}, "reaching down past a power of two"},
    {false, 0, ~u128{0} - 2, 4, {false, {}, 0}, "reaching up past a power of two"},
    // A denormal result: decided on the 64-bit grid, rounded on its own coarser one.
    {false,
     -16390,
     top + bit(62),
     bit(40),
     {true, {0x0000, 0x0080000000000000}, 0x30},
     "a denormal result: tiny and inexact"},
};

TEST(RoundIfDecided, NarrowForm) {
    for (const Narrow& row : narrow_rows) {
        state.control = test::all_masked;
        state.status = 0;
        Extended result;
        bool decided = round_if_decided(row.negative, row.e, row.m, row.error, result);
        expect_outcome(row.want, decided, result, row.what);
    }
    state.status = 0;
}

struct Wide {
    U256 m;
    u128 error;
    Wanted want;
    const char* what;
};

const Wide wide_rows[] = {
    // A quarter unit above the halfway point 1 + 2.5 units, far from both: up.
    {{top + 5 * bit(63) + bit(62), 0},
     bit(100),
     {true, {0x3FFF, 0x8000000000000003}, 0x20},
     "between a halfway point and a value"},
    // Just above a halfway point in the low half, the error reaching over it.
    {{top + 5 * bit(63), bit(100)}, bit(101), {false, {}, 0}, "a halfway point within the error"},
    // Just above a value, likewise.
    {{top + 4 * bit(63), 5}, 10, {false, {}, 0}, "a value within the error"},
    // Above the halfway point 1 + half a unit only by what the low half holds: up, so the
    // low half must reach the rounding as a sticky bit.
    {{top + bit(63), bit(127)},
     1,
     {true, {0x3FFF, 0x8000000000000001}, 0x20},
     "above a halfway point by the low half alone"},
    // An interval reaching below the binade's first value.
    {{top, 3}, 4, {false, {}, 0}, "reaching down past a power of two"},
};

TEST(RoundIfDecided, WideForm) {
    for (const Wide& row : wide_rows) {
        state.control = test::all_masked;
        state.status = 0;
        Extended result;
        bool decided = round_if_decided(false, 0, row.m, row.error, result);
        expect_outcome(row.want, decided, result, row.what);
    }
    state.status = 0;
}

// The leading zeros of a 256-bit number on both sides of every word boundary, and the
// shift that normalises it (its high half not zero) by the same count.
TEST(LeadingZeros, OnBothSidesOfEveryWordBoundary) {
    struct Row {
        U256 a;
        int zeros;
        const char* what;
    };
    const Row rows[] = {
        {{0, 0}, 256, "zero"},
        {{0, 1}, 255, "the lowest bit alone"},
        {{0, bit(63) | 1}, 192, "the top of the lowest word"},
        {{0, bit(64)}, 191, "the bottom of the next word"},
        {{0, ~u128{0}}, 128, "the low half full, the high half empty"},
        {{1, 0}, 127, "the bottom of the high half"},
        {{bit(63), ~u128{0}}, 64, "the top of the high half's lower word, ones below it"},
        {{bit(64), 0}, 63, "the bottom of the top word"},
        {{bit(127), 0}, 0, "the top bit"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(leading_zeros(row.a), row.zeros) << row.what;
        if (row.a.high == 0) {
            EXPECT_EQ(leading_zeros(row.a.low), row.zeros - 128) << row.what;
            continue;
        }
        EXPECT_EQ(leading_zeros(row.a.high), row.zeros) << row.what;
        int shift = -1;
        U256 m = normalized_wide(row.a, shift);
        EXPECT_EQ(shift, row.zeros) << row.what;
        EXPECT_TRUE(m == shift_left(row.a, row.zeros)) << row.what;
        EXPECT_TRUE((m.high >> 127) == 1) << row.what;
    }
}

// A table entry's words are read most significant first, into 128 or all 256 bits.
TEST(TableWords, MostSignificantFirst) {
    const std::uint64_t entry[4] = {0x0123456789ABCDEF, 0xFEDCBA9876543210, 0x8000000000000001,
                                    0x7FFFFFFFFFFFFFFE};
    u128 high = u128{0x0123456789ABCDEF} << 64 | 0xFEDCBA9876543210;
    u128 low = u128{0x8000000000000001} << 64 | 0x7FFFFFFFFFFFFFFE;
    EXPECT_TRUE(high_words(entry) == high);
    EXPECT_TRUE(all_words(entry) == (U256{high, low}));
}

}  // namespace
}  // namespace calc::soft
