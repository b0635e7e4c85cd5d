// fpatan's hard cases: operands, the correctly rounded result (MPFR at 300 bits, checked
// again wherever MPFR is found), the flags this machine's x87 raises for that result, and
// the path of the software unit that decides it.
#pragma once

#include <cstdint>

#include "x87/soft/atan/paths.h"
#include "x87/unit_table.h"

namespace calc::test {

// One row of the table, filled by position in the order y, x, result, flags, path, what. The first
// three share a type, so a row with two of them swapped still compiles and only the tests show it.
// Each row is run twice, once as the unit normally goes and once with the fast path skipped. The
// MPFR test recomputes the result from y and x alone, for the rows whose path is not special.
struct AtanCase {
    // The operand whose sign the result takes, zeros included: -0 beside 1 gives -0. The first
    // word holds the sign and the exponent biased by 16383, the second the significand with its
    // leading bit written out, so 1 is {0x3FFF, 0x8000000000000000}. An exponent field of 0 scales
    // as a field of 1 does: {0x0000, 1} is 2^(1 - 16383 - 63) = 2^-16445.
    Bits y;
    // The divisor of the quotient y / x, whose sign also picks the half plane, so the pair must
    // not be reduced to its quotient. With y = 1, x = 2^100 would give about 2^-100, while x =
    // -2^100 gives pi - 2^-100, which rounds to pi. The sign counts on a zero too: -0 beside -0 is
    // -pi.
    Bits x;
    // Rounded to nearest from the true arctangent, not from the quotient, which matters where the
    // quotient is itself a midpoint. For y = 3 x 2^-16445 and x = 2 the quotient is 1.5 units of
    // 2^-16445. A tie would go to the even 2, but the arctangent lies just below 1.5, so the row
    // holds 1. The MPFR test compares both words exactly.
    Bits result;
    // The flags: invalid 01, denormal 02, zero divide 04, overflow 08, underflow 10,
    // precision 20.
    std::uint8_t flags;
    // Part of what is expected, so a change to a path's limits can fail a row whose result stays
    // right. Rows stand on both sides of such limits: the exact quotient 2^-34 is decided as exact
    // and 2^-33 by the fast path; the same pair of significands goes to the wide path with q just
    // above 2^-66 and to tiny with q just above 2^-67. Special rows are left out of the comparison
    // with MPFR, so their results rest on this table.
    soft::Path path;
    // Says which boundary the row sits on; the MPFR test prints it when a result differs, to tell
    // the rows apart. It plays no part in the computation. A pointer to a string literal lets the
    // whole table be constexpr, and the text lives as long as the program.
    const char* what;
};

using soft::Path;

// clang-format off
inline constexpr AtanCase atan_cases[] = {
    {{0x0000, 0x0000000000000001}, {0x4000, 0x8000000000000000}, {0x0000, 0x0000000000000000}, 0x32, Path::exact,
     "2^-16445 / 2: the midpoint of 0 and the smallest denormal; atan below it rounds to 0"},
    {{0x0000, 0x0000000000000003}, {0x4000, 0x8000000000000000}, {0x0000, 0x0000000000000001}, 0x32, Path::exact,
     "3 x 2^-16445 / 2: a midpoint above an odd multiple; just below it, 2^-16445"},
    {{0x0000, 0x7FFFFFFFFFFFFFFF}, {0x4000, 0x8000000000000000}, {0x0000, 0x3FFFFFFFFFFFFFFF}, 0x32, Path::exact,
     "a denormal halved: the midpoint below an even result; rounds down"},
    {{0x8000, 0x0000000000000003}, {0x4000, 0x8000000000000000}, {0x8000, 0x0000000000000001}, 0x32, Path::exact,
     "the same midpoint negative: -2^-16445"},
    {{0xBFFF, 0x89770B76D1AD3BE7}, {0x7FFE, 0x8000000000000000}, {0x8000, 0x44BB85BB68D69DF3}, 0x30, Path::exact,
     "an exact quotient at a denormal midpoint, negative: rounds toward zero"},
    {{0x0000, 0x0000000000000001}, {0x3FC0, 0x8000000000000000}, {0x0001, 0x8000000000000000}, 0x22, Path::exact,
     "2^-16445 / 2^-63 = 2^-16382 exact: atan just below the smallest normal rounds up to it, tiny only before rounding: no underflow"},
    {{0x3FFF, 0x8000000000000000}, {0x4027, 0x8000000000000000}, {0x3FD7, 0x8000000000000000}, 0x20, Path::exact,
     "2^-40 exact: atan just below it, rounds to it"},
    {{0x3FFF, 0x8000000000000000}, {0x4021, 0x8000000000000000}, {0x3FDD, 0x8000000000000000}, 0x20, Path::exact,
     "2^-34 exact: the largest quotient of the exact case"},
    {{0x3FFF, 0x8000000000000000}, {0x4020, 0x8000000000000000}, {0x3FDE, 0x8000000000000000}, 0x20, Path::fast,
     "2^-33 exact: just above the exact case, by the series"},
    {{0x3F37, 0x8000000000000000}, {0x3FFF, 0xFFFFFFFFFFFFFFFF}, {0x3F36, 0x8000000000000001}, 0x20, Path::tiny,
     "q = 2^63/(2^64 - 1) x 2^-200 lies 2^-129 of itself above a midpoint: below 2^-66, it rounds as q"},
    {{0xAC77, 0xD555555555555553}, {0x3FFF, 0xFFFFFFFFFFFFFFFD}, {0xAC76, 0xD555555555555556}, 0x20, Path::tiny,
     "another quotient 2^-129 of itself from a boundary, negative"},
    {{0x4063, 0xFFFFFFFFFFFFFFFF}, {0x412B, 0x8000000000000001}, {0x3F37, 0xFFFFFFFFFFFFFFFD}, 0x20, Path::tiny,
     "a tiny inexact quotient with both significands at their ends"},
    {{0x3FBD, 0xFFFFFFFFFFFFFFFF}, {0x3FFF, 0xFFFFFFFFFFFFFFFD}, {0x3FBD, 0x8000000000000001}, 0x20, Path::wide,
     "q = (1 + 2^-63 + ...) 2^-66, 2^-126 of itself above 2^-66: the series cannot tell, the wide path"},
    {{0xBFBF, 0x8000000000000006}, {0x3FFF, 0xFFFFFFFFFFFFFFFF}, {0xBFBE, 0x8000000000000007}, 0x20, Path::wide,
     "q just above 2^-65 + 7 x 2^-128: the wide path, negative"},
    {{0x3FBC, 0xFFFFFFFFFFFFFFFF}, {0x3FFF, 0xFFFFFFFFFFFFFFFD}, {0x3FBC, 0x8000000000000001}, 0x20, Path::tiny,
     "the same significands, q below 2^-66: rounds as q"},
    {{0x7FFE, 0xFFFFFFFFFFFFFFFF}, {0x0000, 0x0000000000000001}, {0x3FFF, 0xC90FDAA22168C235}, 0x22, Path::fast,
     "the largest ratio: pi/2"},
    {{0x0000, 0x0000000000000001}, {0x7FFE, 0xFFFFFFFFFFFFFFFF}, {0x0000, 0x0000000000000000}, 0x32, Path::tiny,
     "the smallest ratio: 0, underflow"},
    {{0x8000, 0x0000000000000001}, {0xFFFE, 0xFFFFFFFFFFFFFFFF}, {0xC000, 0xC90FDAA22168C235}, 0x22, Path::fast,
     "the smallest ratio on the negative side: -pi"},
    {{0x4000, 0xC000000000000000}, {0x4000, 0xC000000000000000}, {0x3FFE, 0xC90FDAA22168C235}, 0x20, Path::fast,
     "y = x: pi/4 by the table's last row"},
    {{0xC000, 0xC000000000000000}, {0xC000, 0xC000000000000000}, {0xC000, 0x96CBE3F9990E91A8}, 0x20, Path::fast,
     "y = x both negative: -3pi/4"},
    {{0x3FFF, 0x8000000000000000}, {0x4005, 0x8000000000000000}, {0x3FF8, 0xFFFAAADDDB94D5BC}, 0x20, Path::fast,
     "q = 1/64 exactly: the table's first row, d = 0"},
    {{0x3FF8, 0xFFFFFFFFFFFFFFFF}, {0x3FFF, 0x8000000000000000}, {0x3FF8, 0xFFFAAADDDB94D5BB}, 0x20, Path::fast,
     "q just below 1/64: the series alone"},
    {{0x3FFE, 0xFFFFFFFFFFFFFFFF}, {0x3FFF, 0x8000000000000000}, {0x3FFE, 0xC90FDAA22168C234}, 0x20, Path::fast,
     "q = 1 - 2^-64: the table's row 63"},
    {{0x4027, 0x8000000000000000}, {0x3FFF, 0x8000000000000000}, {0x3FFF, 0xC90FDAA220E8C235}, 0x20, Path::fast,
     "|y| > |x|: pi/2 - atan 2^-40"},
    {{0x3FFF, 0x8000000000000000}, {0xC063, 0x8000000000000000}, {0x4000, 0xC90FDAA22168C235}, 0x20, Path::fast,
     "x negative, q tiny: pi - 2^-100 rounds to pi"},
    {{0xC063, 0x8000000000000000}, {0xBFFF, 0x8000000000000000}, {0xBFFF, 0xC90FDAA22168C235}, 0x20, Path::fast,
     "both negative, |y| > |x|: -(pi/2 + atan 2^-100)"},
    {{0x0000, 0x0000000000000003}, {0x0000, 0x0000000000000002}, {0x3FFE, 0xFB985E940FB4D900}, 0x22, Path::fast,
     "two denormals: atan 1.5"},
    {{0x0001, 0xA000000000000000}, {0x0003, 0xF000000000000000}, {0x3FFC, 0xA91CBC21E4D6EB5E}, 0x20, Path::fast,
     "normal operands at the bottom of the range"},
    {{0x7FFE, 0xB000000000000000}, {0x7FFE, 0xE000000000000000}, {0x3FFE, 0xAA7CF5BEAF7248D4}, 0x20, Path::fast,
     "operands at the top of the range"},
    {{0x0000, 0x0000000000000000}, {0xBFFF, 0x8000000000000000}, {0x4000, 0xC90FDAA22168C235}, 0x20, Path::special,
     "+0 beside a negative x: pi"},
    {{0x8000, 0x0000000000000000}, {0x8000, 0x0000000000000000}, {0xC000, 0xC90FDAA22168C235}, 0x20, Path::special,
     "-0 beside -0: -pi"},
    {{0x3FFF, 0x8000000000000000}, {0x8000, 0x0000000000000000}, {0x3FFF, 0xC90FDAA22168C235}, 0x20, Path::special,
     "x = -0: pi/2"},
    {{0xFFFF, 0x8000000000000000}, {0x3FFF, 0x8000000000000000}, {0xBFFF, 0xC90FDAA22168C235}, 0x20, Path::special,
     "y = -infinity: -pi/2"},
    {{0x7FFF, 0x8000000000000000}, {0xFFFF, 0x8000000000000000}, {0x4000, 0x96CBE3F9990E91A8}, 0x20, Path::special,
     "two infinities, x negative: 3pi/4"},
    {{0xBFFF, 0x8000000000000000}, {0xFFFF, 0x8000000000000000}, {0xC000, 0xC90FDAA22168C235}, 0x20, Path::special,
     "finite y beside -infinity: -pi"},
    {{0xBFFF, 0x8000000000000000}, {0x7FFF, 0x8000000000000000}, {0x8000, 0x0000000000000000}, 0x00, Path::special,
     "finite y beside +infinity: -0, exact"},
    {{0x8000, 0x0000000000000000}, {0x3FFF, 0x8000000000000000}, {0x8000, 0x0000000000000000}, 0x00, Path::special,
     "-0 beside a positive x: -0, exact"},
};
// clang-format on

}  // namespace calc::test
