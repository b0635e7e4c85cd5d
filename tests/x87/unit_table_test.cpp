// The instruction tables against the unit of this build: every row's result bits and
// exception flags, with everything masked. On the x87 the rows give back what it gave when
// they were made; the software unit must give the same, except for the transcendental rows
// where the x87 is not correctly rounded, and there the correctly rounded result.
#include "x87/unit_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "x87/extended.h"
#include "x87/float_bits.h"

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

Extended operand(Bits b) {
    volatile Extended x = bits::extended(b.sign_exponent, b.significand);
    return x;
}

Bits of(Extended x) {
    bits::ExtendedParts p = bits::extended_of(x);
    return Bits{p.sign_exponent, p.significand};
}

Bits integer(std::uint64_t n) {
    return Bits{0, n};
}

Bits run(const UnitRow& row) {
    Extended a = operand(row.a);
    Extended b = operand(row.b);
    switch (row.op) {
        case Op::load:
            return of(unit::load_double(std::bit_cast<double>(row.a.significand)));
        case Op::store:
            return integer(std::bit_cast<std::uint64_t>(unit::round_to_double(a)));
        case Op::add:
            return of(a + b);
        case Op::subtract:
            return of(a - b);
        case Op::multiply:
            return of(a * b);
        case Op::divide:
            return of(a / b);
        case Op::square_root:
            return of(unit::square_root(a));
        case Op::less:
            return integer(a < b ? 1 : 0);
        case Op::equal:
            return integer(a == b ? 1 : 0);
        case Op::compare:
            return integer(static_cast<std::uint64_t>(unit::compare_signalling(a, b)));
        case Op::truncate:
            return of(unit::truncate(a));
        case Op::to_int:
            return integer(static_cast<std::uint32_t>(unit::truncate_to_int(a)));
        case Op::scale:
            return of(unit::scale(a, b));
        case Op::sine:
            return of(unit::sine(a));
        case Op::cosine:
            return of(unit::cosine(a));
        case Op::arctangent:
            return of(unit::partial_arctangent(a, b));
        case Op::y_log2_x:
            return of(unit::y_log2_x(a, b));
        case Op::y_log2_1p_x:
            return of(unit::y_log2_1p_x(a, b));
        case Op::exp2_minus_1:
            return of(unit::exp2_minus_1(a));
        case Op::pi:
            return of(unit::pi());
        case Op::ln_2:
            return of(unit::ln_2());
        case Op::log2_e:
            return of(unit::log2_e());
    }
    return Bits{};
}

TEST(UnitTable, EveryRowGivesItsResultAndFlags) {
    std::uint16_t saved = unit::control_word();
    int index = 0;
    for (const UnitRow& row : rows) {
        unit::load_control_word(0x137F);  // the program's settings, everything masked
        unit::clear_exceptions();
        Bits got = run(row);
        unsigned flags = unit::status_word() & 0x3Fu;
        Bits want = software ? row.correctly_rounded : row.hardware;
        EXPECT_EQ(got.sign_exponent, want.sign_exponent) << "row " << index << ": " << row.what;
        EXPECT_EQ(got.significand, want.significand) << "row " << index << ": " << row.what;
        EXPECT_EQ(flags, row.flags) << "row " << index << ": " << row.what;
        ++index;
    }
    unit::load_control_word(saved);
    unit::clear_exceptions();
}

}  // namespace
}  // namespace calc::test
