// The bit views of doubles and extended reals work on values, not on the order of bytes in
// memory: a pattern whose bytes all differ comes back whole, with each field where the
// format puts it, on a processor of either byte order.
#include "x87/float_bits.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "x87/extended.h"

namespace calc {
namespace {

TEST(DoubleBits, FieldsOfThePattern) {
    const struct {
        double d;
        std::uint64_t pattern;
        std::uint16_t high;
        std::uint16_t next;
        unsigned exponent;
        bool sign;
    } cases[] = {
        // Every byte different: a view that took bytes from the wrong end shows here.
        {bits::to_double(0x3FF123456789ABCD), 0x3FF123456789ABCD, 0x3FF1, 0x2345, 0x3FF, false},
        // The sign is the top bit of H, the exponent its next eleven.
        {-2.0, 0xC000000000000000, 0xC000, 0x0000, 0x400, true},
        // The smallest subnormal: only the lowest byte is set.
        {bits::to_double(1), 1, 0x0000, 0x0000, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bits::of(c.d), c.pattern) << std::hex << c.pattern;
        EXPECT_EQ(bits::high(c.d), c.high) << std::hex << c.pattern;
        EXPECT_EQ(bits::next(c.d), c.next) << std::hex << c.pattern;
        EXPECT_EQ(bits::exponent(c.d), c.exponent) << std::hex << c.pattern;
        EXPECT_EQ(bits::sign_set(c.d), c.sign) << std::hex << c.pattern;
    }
}

TEST(ExtendedBits, PartsComeBackWhole) {
    const struct {
        std::uint16_t sign_exponent;
        std::uint64_t significand;
    } cases[] = {
        // Every byte different, in both fields.
        {0x4567, 0x89ABCDEF01234567},
        // The sign alone in the top byte of its field, the integer bit alone in its field.
        {0x8000, 0x8000000000000000},
        // Only the lowest byte of each field.
        {0x0001, 0x0000000000000001},
    };
    for (const auto& c : cases) {
        bits::ExtendedParts e = bits::extended_of(bits::extended(c.sign_exponent, c.significand));
        EXPECT_EQ(e.sign_exponent, c.sign_exponent) << std::hex << c.sign_exponent;
        EXPECT_EQ(e.significand, c.significand) << std::hex << c.significand;
    }
}

TEST(ExtendedBits, PartsOfWidenedDoubles) {
    const struct {
        double d;
        std::uint16_t sign_exponent;
        std::uint64_t significand;
    } cases[] = {
        // The double's 52 fraction bits move up under the explicit integer bit.
        {bits::to_double(0x3FF123456789ABCD), 0x3FFF, 0x891A2B3C4D5E6800},
        // A negative power of two: the sign joins the exponent's field.
        {-0.5, 0xBFFE, 0x8000000000000000},
    };
    for (const auto& c : cases) {
        Extended x = c.d;
        bits::ExtendedParts e = bits::extended_of(x);
        EXPECT_EQ(e.sign_exponent, c.sign_exponent) << c.d;
        EXPECT_EQ(e.significand, c.significand) << c.d;
        // And the parts make the same value again.
        EXPECT_TRUE(bits::extended(c.sign_exponent, c.significand) == x) << c.d;
    }
}

}  // namespace
}  // namespace calc
