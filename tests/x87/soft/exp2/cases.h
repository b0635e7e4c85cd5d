// f2xm1's hard cases: operands, the correctly rounded result (MPFR at 300 bits, checked
// again wherever MPFR is found), the flags this machine's x87 raises for that result, and
// the path of the software unit that decides it.
#pragma once

#include <cstdint>

#include "x87/soft/exp2/paths.h"
#include "x87/unit_table.h"

namespace calc::test {

// Rows pair an f2xm1 operand with the outcome expected of it, and exp2_test.cpp feeds each one to
// soft::exp2_minus_1_traced, once normally and once asking it to skip the fast path. Operands and
// results are raw extended values, sign and biased exponent first, then the significand with its
// integer bit: {0x3FFE, 0x8000000000000000} is 1/2. Flags are the sum of the bits raised, so 0x32
// on the smallest denormal is precision, underflow and denormal operand, while the smallest normal
// gives 0x30 because its result alone is denormal. Rows are initialized by position, so reordering
// the members means reordering every row.
struct Exp2Case {
    Bits x;
    Bits result;
    // The flags: invalid 01, denormal 02, zero divide 04, overflow 08, underflow 10,
    // precision 20.
    std::uint8_t flags;
    // Part of the expectation, not a note: a row can give the right bits and still be decided on
    // another path than the one it is here to exercise. Neighbouring operands can differ, as 1
    // takes exact but 1 + 2^-63 takes special. The name is qualified because the using declaration
    // for Path comes only after this struct.
    soft::Path path;
    // Why the row is in the table. It points at a string literal, which lasts as long as the
    // program, so the constexpr table owns nothing. As the last member it could be left out of a
    // row without an error, and would then be null.
    const char* what;
};

using soft::Path;

// clang-format off
inline constexpr Exp2Case exp2_cases[] = {
    {{0x3FFF, 0x8000000000000000}, {0x3FFF, 0x8000000000000000}, 0x20, Path::exact,
     "x = 1: 1, exact but inexact on the x87"},
    {{0xBFFF, 0x8000000000000000}, {0xBFFE, 0x8000000000000000}, 0x20, Path::exact,
     "x = -1: -1/2"},
    {{0x3FFE, 0xFFFFFFFFFFFFFFFF}, {0x3FFE, 0xFFFFFFFFFFFFFFFF}, 0x20, Path::fast,
     "1 - 2^-64: the table's top row"},
    {{0xBFFE, 0xFFFFFFFFFFFFFFFF}, {0xBFFD, 0xFFFFFFFFFFFFFFFF}, 0x20, Path::fast,
     "-(1 - 2^-64): the table's bottom row"},
    {{0x3FFE, 0x8000000000000000}, {0x3FFD, 0xD413CCCFE7799211}, 0x20, Path::fast,
     "1/2: sqrt 2 - 1"},
    {{0x3FF8, 0x8000000000000000}, {0x3FF7, 0xB1ED4FD999AB6C25}, 0x20, Path::fast,
     "1/128: halfway between table rows, k = 1"},
    {{0xBFF8, 0x8000000000000000}, {0xBFF7, 0xB0F751C2383BDA29}, 0x20, Path::fast,
     "-1/128: halfway, k = 0 and r = -1/128"},
    {{0x3FF7, 0xFFFFFFFFFFFFFFFF}, {0x3FF7, 0xB1ED4FD999AB6C25}, 0x20, Path::fast,
     "just below 2^-7: the series alone"},
    {{0xBFF7, 0xFFFFFFFFFFFFFFFF}, {0xBFF7, 0xB0F751C2383BDA28}, 0x20, Path::fast,
     "just above -2^-7: the series alone, negative"},
    {{0x3F37, 0xF4750965B2FE52D4}, {0x3F37, 0xA971DE80A9296C38}, 0x20, Path::wide,
     "x ln 2 lies 2^-127.7 of itself from a 64-bit value (a convergent of ln 2): the wide path"},
    {{0xBF37, 0xF4750965B2FE52D4}, {0xBF37, 0xA971DE80A9296C38}, 0x20, Path::wide,
     "the same negative"},
    {{0x0000, 0x3D1D42596CBF94B5}, {0x0000, 0x2A5C77A02A4A5B0E}, 0x32, Path::wide,
     "the convergent as a denormal: x ln 2 rounds to its numerator"},
    {{0x3FB9, 0x8000000000000000}, {0x3FB8, 0xB17217F7D1CF79AC}, 0x20, Path::fast,
     "2^-70: x ln 2 (1 + x ln 2 / 2) to 64 bits"},
    {{0x0001, 0x8000000000000000}, {0x0000, 0x58B90BFBE8E7BCD6}, 0x30, Path::fast,
     "the smallest normal: a denormal result, underflow"},
    {{0x0002, 0x8000000000000000}, {0x0001, 0xB17217F7D1CF79AC}, 0x20, Path::fast,
     "2^-16381: 1.386 x 2^-16382, normal"},
    {{0x0001, 0xB8AA3B295C17F0BB}, {0x0000, 0x7FFFFFFFFFFFFFFF}, 0x30, Path::fast,
     "log2 e x 2^-16382: just about the smallest normal"},
    {{0x0000, 0x0000000000000001}, {0x0000, 0x0000000000000001}, 0x32, Path::fast,
     "the smallest denormal: rounds back up to it"},
    {{0x8000, 0x0000000000000001}, {0x8000, 0x0000000000000001}, 0x32, Path::fast,
     "the smallest denormal negative"},
    {{0x0000, 0x0000000000000003}, {0x0000, 0x0000000000000002}, 0x32, Path::fast,
     "3 x 2^-16445: 2.08 x 2^-16445 rounds to 2"},
    {{0x3FFF, 0x8000000000000001}, {0x3FFF, 0x8000000000000001}, 0x20, Path::special,
     "1 + 2^-63, out of the domain: the operand, inexact"},
    {{0x401D, 0x8000000000000000}, {0x401D, 0x8000000000000000}, 0x20, Path::special,
     "2^30, out of the domain: the operand"},
    {{0xC000, 0x8000000000000000}, {0xC000, 0x8000000000000000}, 0x20, Path::special,
     "-2, out of the domain: the operand"},
    {{0x7FFE, 0xFFFFFFFFFFFFFFFF}, {0x7FFE, 0xFFFFFFFFFFFFFFFF}, 0x20, Path::special,
     "the largest finite value: the operand"},
    {{0x7FFF, 0x8000000000000000}, {0x7FFF, 0x8000000000000000}, 0x00, Path::special,
     "+infinity: itself"},
    {{0xFFFF, 0x8000000000000000}, {0xBFFF, 0x8000000000000000}, 0x00, Path::special,
     "-infinity: -1"},
    {{0x8000, 0x0000000000000000}, {0x8000, 0x0000000000000000}, 0x00, Path::special,
     "-0: itself"},
};
// clang-format on

}  // namespace calc::test
