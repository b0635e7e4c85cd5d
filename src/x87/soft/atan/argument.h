// Inside fpatan: the operands reduced to a quotient q <= 1, the table step, and the two
// paths' angles, for the family's files (the tests reach them through paths.h).
#pragma once

#include <cstdint>

#include "x87/soft/atan/divide.h"
#include "x87/soft/atan/paths.h"

namespace calc::soft::atan_detail {

// The operands reduced: q = num/den <= 1 as a normalized quotient q = m x 2^(e - 127), and
// how the angle is made from arctan q.
struct Reduced {
    bool negative;    // y's sign: the angle's
    bool swapped;     // |y| > |x|: q = |x|/|y|, the angle pi/2 -+ arctan q
    bool x_negative;  // the angle's other side: pi - (pi/2 -) arctan q
    std::int32_t e;
    int shift;  // 1 when a < b: the quotient's digits were shifted once to normalize
    SignificandQuotient quotient;
    u128 m;  // the quotient normalized, floor(q 2^(127 - e)): at most a unit below
    bool exact() const { return quotient.remainder == 0; }
};

Reduced reduce(Extended y, Extended x);

// q >= 2^-6: j = floor(64 q) and d = (q - j/64)/(1 + q j/64) x 2^128 (d only for j < 64),
// within atan::table_step_bound units.
AtanTableStep table_step(const Reduced& r);

// q to 256 bits, q x 2^(255 - e) within a unit (the quotient's next digits taken).
U256 wide_quotient(Reduced& r);

// The same step in 256 bits from that quotient: d x 2^256 within
// atan::wide_table_step_bound units.
WideAtanTableStep wide_table_step(const Reduced& r, const U256& q);

// The angle from arctan q in units of 2^-126 (fast.cpp says how).
Approximation angle_of(const Reduced& r, u128 angle, unsigned error);

// Each path's approximation of the angle (fast.cpp, wide.cpp).
Approximation fast_angle(const Reduced& r);
WideApproximation wide_angle(Reduced r);

}  // namespace calc::soft::atan_detail
