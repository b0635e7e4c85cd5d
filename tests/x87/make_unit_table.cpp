// Produces unit_table.inc: runs every case below on this machine's x87 and on the software
// unit, and writes the x87's result and flags beside the correctly rounded result: the
// x87's own for the exact operations, GNU MPFR's at 400 bits for the transcendental ones.
//
//   build/tests/make_unit_table > tests/x87/unit_table.inc   (an x86-64 build; not part of ctest)
//
// Where the software unit's result differs from the correct one, or its flags from the
// x87's, the software unit is wrong: that is reported on standard error and the program
// fails.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "x87/mpfr_reference.h"
#include "x87/soft/soft_unit.h"
#include "x87/soft/trig/reference.h"
#include "x87/unit_operations.h"
#include "x87/unit_table.h"
#include "x87/x87.h"
#include "x87/x87_operations.h"

namespace calc::test {
namespace {

// Picks the rows that reference() may recompute with MPFR. For an operation not named here the
// x87's own result stands as the correct one, so a new approximated instruction has to be added to
// this list and to the switch in reference().
bool transcendental(Op op) {
    return op == Op::sine || op == Op::cosine || op == Op::arctangent || op == Op::y_log2_x ||
           op == Op::y_log2_1p_x || op == Op::exp2_minus_1;
}

// Indexed by the enumerator's value, so the names must stand in the order in which Op declares
// them. run() prints each one after "Op::" as source text, so each must also be spelled exactly as
// its enumerator.
const char* op_name(Op op) {
    static const char* const names[] = {
        "load",         "store", "add",    "subtract",   "multiply", "divide",
        "square_root",  "less",  "equal",  "compare",    "truncate", "to_int",
        "scale",        "sine",  "cosine", "arctangent", "y_log2_x", "y_log2_1p_x",
        "exp2_minus_1", "pi",    "ln_2",   "log2_e",
    };
    return names[static_cast<int>(op)];
}

// One row to run: the operation, its operands as bit patterns, the text printed beside it and the
// rounding control. A row of one operand puts none in b, and a constant such as pi puts none in
// both. No expected result is kept here, since run() computes it.
struct Case {
    Op op;
    Bits a;
    Bits b;
    std::string what;
    // Or'd into all_masked to form the control word, so it holds rounding-control bits and nothing
    // else. Rows that leave it out run to nearest.
    std::uint16_t rounding = to_nearest;
};

// Builds a value from its fields: significand x 2^(exponent - 16383 - 63), with the integer bit
// explicit at the top of the significand. For example 0x3FBF is 16319, so with 0x8000000000000000
// it is 2^-64. No check is made, so NaNs, denormals and odd encodings can all be written.
Bits E(std::uint16_t se, std::uint64_t significand) {
    return Bits{se, significand};
}
// Widening a double is exact, so D(0.1) is the double nearest 0.1 with zeros below it, not the
// extended value nearest 0.1.
Bits D(double d) {
    return bits_of(static_cast<long double>(d));
}
// The operand of a load row: the double's 64 bits travel in the significand field with a zero
// exponent, and are no extended value. Passing a signalling NaN as a double could quiet it before
// the load under test ever saw it.
Bits raw_double(std::uint64_t bits) {
    return Bits{0, bits};
}

// Fills an operand place that the operation does not read. Its pattern is that of +0, so
// converting it for MPFR is harmless.
const Bits none{0, 0};
const Bits one = D(1.0);
const Bits two = D(2.0);
const Bits zero = D(0.0);
const Bits minus_zero = E(0x8000, 0);
const Bits infinity = E(0x7FFF, 0x8000000000000000);
const Bits minus_infinity = E(0xFFFF, 0x8000000000000000);
// Bit 62 set makes it quiet. The low bits 0x123 are a payload that shows which NaN came through an
// operation and whether it was kept.
const Bits quiet_nan = E(0x7FFF, 0xC000000000000123);
// Bit 62 clear makes it signalling; the low bits must not all be zero or this would be infinity.
// Quieted, it becomes 0xC000000000000123, the same significand as quiet_nan, so between those two
// only the rule for NaN kinds can decide.
const Bits signalling_nan = E(0x7FFF, 0x8000000000000123);
// The exponent field stops at 0x7FFE because 0x7FFF is kept for infinities and NaNs. The value is
// (2 - 2^-63) x 2^16383.
const Bits largest = E(0x7FFE, 0xFFFFFFFFFFFFFFFF);
const Bits smallest_normal = E(0x0001, 0x8000000000000000);
// A field of 0 scales like a field of 1, so the lowest bit is worth 2^(1 - 16383 - 63) = 2^-16445.
const Bits smallest_denormal = E(0x0000, 0x0000000000000001);
// Bit 62 alone: 2^62 x 2^-16445 = 2^-16383, half the smallest normal.
const Bits denormal = E(0x0000, 0x4000000000000000);
// 1/3 rounded to nearest in 64 bits. The pattern of A digits goes on past the last place and
// rounds up to a final B, so the value lies a little above 1/3.
const Bits third = E(0x3FFD, 0xAAAAAAAAAAAAAAAB);
// ln 2 rounded to nearest. As y it turns y log2 x into the natural logarithm of x, which is why
// the logarithm rows are labelled ln 10 or ln 0.75.
const Bits ln2 = E(0x3FFE, 0xB17217F7D1CF79AC);

// The rows chosen by hand, in the order they are printed. The text is a label and is not checked
// against what happens, with one effect on the output: text that mentions "x87" keeps run() from
// adding its own remark. Exponent fields can be read by subtracting 0x3FFF: 0x3BCC is 15308, and
// 15308 - 16383 = -1075, the exponent the label of that store row names.
std::vector<Case> cases() {
    return {
        {Op::load, raw_double(0x3FF0000000000000), none, "1: exact"},
        {Op::load, raw_double(0x0000000000000001), none,
         "smallest subnormal: denormal, normalised"},
        {Op::load, raw_double(0x800FFFFFFFFFFFFF), none, "largest negative subnormal: denormal"},
        {Op::load, raw_double(0x8000000000000000), none, "-0 keeps its sign"},
        {Op::load, raw_double(0x7FF0000000000000), none, "infinity: nothing raised"},
        {Op::load, raw_double(0x7FF8000000000001), none, "quiet NaN: nothing raised"},
        {Op::load, raw_double(0x7FF0000000000001), none, "signalling NaN: invalid, comes in quiet"},
        {Op::load, raw_double(0x7FEFFFFFFFFFFFFF), none, "largest double: exact"},

        {Op::store, third, none, "1/3: inexact"},
        {Op::store, E(0x43FE, 0xFFFFFFFFFFFFFC00), none,
         "halfway above the largest double: overflows"},
        {Op::store, E(0x43FE, 0xFFFFFFFFFFFFFBFF), none, "just below that halfway: the largest"},
        {Op::store, E(0x7FFE, 0x8000000000000000), none,
         "far beyond the range: overflow, infinity"},
        {Op::store, E(0x3BCD, 0x8000000000000000), none, "2^-1074: exact subnormal, no underflow"},
        {Op::store, E(0x3BCC, 0x8000000000000000), none, "2^-1075: halfway to zero, even is zero"},
        {Op::store, E(0x3BCC, 0xC000000000000000), none, "3 x 2^-1076: rounds up to 2^-1074"},
        {Op::store, E(0x3C00, 0xFFFFFFFFFFFFFFFF), none,
         "just below the smallest normal, rounds up to it: inexact, no underflow"},
        {Op::store, E(0x3C00, 0xFFFFFFFFFFFFF000), none, "largest subnormal: exact"},
        {Op::store, E(0x3C00, 0xFFFFFFFFFFFFF800), none, "halfway above the largest subnormal"},
        {Op::store, E(0x3C00, 0xFFFFFFFFFFFFE001), none, "inexact subnormal: underflow"},
        {Op::store, smallest_denormal, none, "extended denormal: zero, underflow"},
        {Op::store, signalling_nan, none, "signalling NaN: invalid, a quiet NaN stored"},
        {Op::store, quiet_nan, none, "quiet NaN: its leading fraction bits kept"},
        {Op::store, minus_infinity, none, "-infinity"},
        {Op::store, minus_zero, none, "-0"},

        {Op::add, one, E(0x3FBF, 0x8000000000000000), "1 + 2^-64: a tie, even is 1"},
        {Op::add, one, E(0x3FBF, 0xC000000000000000), "1 + 3 x 2^-65: rounds up"},
        {Op::add, third, E(0xBFFD, 0xAAAAAAAAAAAAAAAB), "x + -x: +0"},
        {Op::add, minus_zero, minus_zero, "-0 + -0: -0"},
        {Op::add, zero, minus_zero, "+0 + -0: +0"},
        {Op::add, infinity, minus_infinity, "inf + -inf: invalid"},
        {Op::add, infinity, one, "inf + 1: inf"},
        {Op::add, infinity, denormal, "inf + denormal: the denormal is still seen"},
        {Op::add, largest, largest, "overflow: infinity"},
        {Op::add, denormal, denormal, "two denormals: exact, no underflow"},
        {Op::add, smallest_normal, E(0x8000, 0x0000000000000001), "down into the denormals"},
        {Op::add, quiet_nan, one, "quiet NaN passed on"},
        {Op::add, signalling_nan, one, "signalling NaN: invalid"},
        {Op::add, E(0x7FFF, 0xC000000000000001), E(0xFFFF, 0xC000000000000002),
         "two NaNs: the larger significand"},
        {Op::add, signalling_nan, E(0xFFFF, 0xC000000000000001),
         "signalling NaN of the larger significand, quiet NaN: the quiet one"},
        {Op::add, E(0xFFFF, 0xC000000000000123), signalling_nan,
         "quiet NaN beside a signalling one of its significand: the quiet one"},
        {Op::add, E(0x7FFF, 0x8000000000000001), E(0xFFFF, 0x8000000000000002),
         "two signalling NaNs: the larger significand, quiet"},
        {Op::add, one, E(0xBFFE, 0xFFFFFFFFFFFFFFFF), "1 - (1 - 2^-64): exact cancellation"},
        {Op::add, one, E(0xBF37, 0x8000000000000000), "1 - 2^-200: inexact"},
        {Op::subtract, infinity, infinity, "inf - inf: invalid"},
        {Op::subtract, zero, zero, "0 - 0: +0"},
        {Op::subtract, minus_zero, zero, "-0 - 0: -0"},
        {Op::subtract, third, third, "x - x: +0"},
        {Op::subtract, one, quiet_nan, "1 - NaN: the NaN's sign kept"},

        {Op::multiply, zero, infinity, "0 x inf: invalid"},
        {Op::multiply, E(0x3FFF, 0x8000000000000001), E(0x3FFF, 0x8000000000000001),
         "(1 + 2^-63)^2: inexact"},
        {Op::multiply, largest, two, "overflow"},
        {Op::multiply, smallest_normal, D(0.5), "exact denormal: no underflow"},
        {Op::multiply, smallest_normal, E(0x3FFE, 0xFFFFFFFFFFFFFFFF),
         "tiny before rounding, rounds to the smallest normal: underflow"},
        {Op::multiply, denormal, E(0x403F, 0x8000000000000000), "denormal x 2^64: denormal"},
        {Op::multiply, smallest_denormal, D(0.5), "half the smallest denormal: even is zero"},
        {Op::multiply, smallest_denormal, D(0.75), "0.75 of it: rounds to it"},
        {Op::multiply, minus_zero, D(5.0), "-0 x 5: -0"},
        {Op::multiply, quiet_nan, zero, "NaN x 0: NaN, nothing raised"},
        {Op::multiply, E(0x7FFF, 0xBFFFFFFFFFFFFFFF), quiet_nan,
         "signalling NaN beside a quiet one: the quiet one"},

        {Op::divide, one, D(3.0), "1/3: inexact"},
        {Op::divide, one, zero, "1/0: zero divide"},
        {Op::divide, D(-1.0), zero, "-1/0: -inf"},
        {Op::divide, zero, zero, "0/0: invalid"},
        {Op::divide, infinity, infinity, "inf/inf: invalid"},
        {Op::divide, zero, D(-5.0), "0/-5: -0"},
        {Op::divide, infinity, zero, "inf/0: inf, no zero divide"},
        {Op::divide, denormal, zero, "denormal/0: zero divide only"},
        {Op::divide, one, denormal, "1/denormal: denormal"},
        {Op::divide, largest, E(0x3FFE, 0x8000000000000000), "overflow"},
        {Op::divide, smallest_normal, E(0x4000, 0xC000000000000000), "underflow"},
        {Op::divide, D(10.0), D(10.0), "exact"},

        {Op::square_root, D(4.0), none, "exact"},
        {Op::square_root, two, none, "inexact"},
        {Op::square_root, minus_zero, none, "-0"},
        {Op::square_root, D(-1.0), none, "invalid"},
        {Op::square_root, infinity, none, "inf"},
        {Op::square_root, minus_infinity, none, "invalid"},
        {Op::square_root, denormal, none, "denormal: a normal root"},
        {Op::square_root, smallest_denormal, none, "2^-16445"},
        {Op::square_root, quiet_nan, none, "NaN"},
        {Op::square_root, E(0x3FFF, 0x8000000000000001), none, "1 + 2^-63"},

        {Op::less, one, two, "1 < 2"},
        {Op::less, two, one, "not 2 < 1"},
        {Op::less, quiet_nan, one, "quiet NaN: an ordering comparison is invalid"},
        {Op::less, minus_zero, zero, "-0 is not below +0"},
        {Op::less, denormal, zero, "denormal"},
        {Op::equal, two, two, "2 == 2"},
        {Op::equal, minus_zero, zero, "-0 == +0"},
        {Op::equal, quiet_nan, quiet_nan, "quiet NaN: unequal, nothing raised"},
        {Op::equal, signalling_nan, one, "signalling NaN: invalid"},
        {Op::compare, one, two, "less"},
        {Op::compare, two, two, "equal"},
        {Op::compare, D(3.0), two, "greater"},
        {Op::compare, quiet_nan, one, "quiet NaN: invalid here"},
        {Op::compare, minus_infinity, infinity, "affine: -inf below +inf"},
        {Op::compare, minus_zero, zero, "-0 equals +0"},
        {Op::compare, denormal, smallest_normal, "denormal"},

        {Op::truncate, D(2.5), none, "2.5: 2, inexact"},
        {Op::truncate, D(-2.5), none, "-2.5: -2"},
        {Op::truncate, D(-0.3), none, "-0.3: -0"},
        {Op::truncate, D(0.75), none, "0.75: 0"},
        {Op::truncate, D(1e20), none, "an integer: exact"},
        {Op::truncate, E(0x403E, 0xC000000000000001), none, "no fraction bits"},
        {Op::truncate, infinity, none, "inf"},
        {Op::truncate, quiet_nan, none, "NaN"},
        {Op::truncate, denormal, none, "denormal: 0"},
        {Op::to_int, D(2.9), none, "2.9: 2"},
        {Op::to_int, D(-2.9), none, "-2.9: -2"},
        {Op::to_int, D(2147483647.5), none, "just below 2^31: the largest"},
        {Op::to_int, D(2147483648.0), none, "2^31: invalid, the indefinite integer"},
        {Op::to_int, D(-2147483648.0), none, "-2^31: exact"},
        {Op::to_int, D(-2147483648.5), none, "-2^31 - 0.5: chopped to -2^31"},
        {Op::to_int, quiet_nan, none, "NaN: invalid"},
        {Op::to_int, infinity, none, "inf: invalid"},
        {Op::to_int, denormal, none, "denormal: 0, no denormal exception"},

        {Op::scale, one, D(3.0), "1 x 2^3"},
        {Op::scale, one, D(3.7), "the power truncated"},
        {Op::scale, one, D(-3.7), "toward zero"},
        {Op::scale, D(3.0), D(-16446.0), "into the denormals, inexact: underflow"},
        {Op::scale, largest, one, "overflow"},
        {Op::scale, one, infinity, "2^inf: inf"},
        {Op::scale, zero, infinity, "0 x 2^inf: invalid"},
        {Op::scale, infinity, minus_infinity, "inf x 2^-inf: invalid"},
        {Op::scale, one, minus_infinity, "2^-inf: 0"},
        {Op::scale, denormal, zero, "denormal x 2^0"},
        {Op::scale, one, D(100000.0), "far overflow"},
        {Op::scale, one, D(-100000.0), "far underflow"},

        {Op::sine, zero, none, "+0"},
        {Op::sine, minus_zero, none, "-0"},
        {Op::sine, one, none, "1"},
        {Op::sine, D(-0.5), none, "-0.5"},
        {Op::sine, E(0x4000, 0xC90FDAA22168C235), none, "the unit's pi, rounded"},
        {Op::sine, D(3.0), none, "3"},
        {Op::sine, D(100.0), none, "100"},
        {Op::sine, D(1e10), none, "1e10"},
        {Op::sine, E(0x403D, 0xFFFFFFFFFFFFFFFF), none, "just below 2^63"},
        {Op::sine, E(0x403E, 0x8000000000000000), none, "2^63: left as it is"},
        {Op::sine, infinity, none, "inf: invalid"},
        {Op::sine, quiet_nan, none, "NaN"},
        {Op::sine, denormal, none, "denormal"},
        {Op::sine, E(0x3FD7, 0x8000000000000000), none, "2^-40"},
        {Op::cosine, zero, none, "1"},
        {Op::cosine, one, none, "1"},
        {Op::cosine, D(0x1.921fb54442d18p0), none,
         "the double nearest pi/2: by the unit's pi, 6.12303e-17"},
        {Op::cosine, D(1e-10), none, "1e-10: below 1"},
        {Op::cosine, D(10.0), none, "10"},
        {Op::cosine, E(0x403C, 0x8000000000000000), none, "2^61"},
        {Op::cosine, E(0x403E, 0x8000000000000000), none, "2^63: left as it is"},
        {Op::cosine, minus_infinity, none, "-inf: invalid"},

        {Op::arctangent, one, one, "pi/4"},
        {Op::arctangent, D(0.5), one, "y/x below 1, as atan2 uses it"},
        {Op::arctangent, one, D(2.5), "1/x, as atan2 uses it"},
        {Op::arctangent, zero, one, "+0"},
        {Op::arctangent, zero, D(-1.0), "pi"},
        {Op::arctangent, minus_zero, D(-1.0), "-pi"},
        {Op::arctangent, minus_zero, zero, "-0"},
        {Op::arctangent, one, zero, "pi/2"},
        {Op::arctangent, infinity, infinity, "pi/4"},
        {Op::arctangent, minus_infinity, minus_infinity, "-3pi/4"},
        {Op::arctangent, one, infinity, "+0"},
        {Op::arctangent, one, minus_infinity, "pi"},
        {Op::arctangent, E(0x0100, 0x8000000000000000), D(1e300), "tiny: underflow"},
        {Op::arctangent, quiet_nan, one, "NaN"},
        {Op::arctangent, E(0xFFFF, 0xC000000000000123), signalling_nan,
         "quiet y, signalling x: the quiet one"},

        {Op::y_log2_x, ln2, two, "ln2 x 1: exact"},
        {Op::y_log2_x, ln2, D(10.0), "ln 10"},
        {Op::y_log2_x, ln2, D(0.1), "ln 0.1"},
        {Op::y_log2_x, one, zero, "log2 0: zero divide, -inf"},
        {Op::y_log2_x, D(-1.0), zero, "-log2 0: +inf"},
        {Op::y_log2_x, one, D(-1.0), "negative x: invalid"},
        {Op::y_log2_x, denormal, D(-1.0), "denormal y, negative x: invalid only"},
        {Op::y_log2_x, one, E(0x8000, 0x4000000000000000), "negative denormal x: invalid only"},
        {Op::y_log2_x, one, one, "log2 1: +0"},
        {Op::y_log2_x, zero, infinity, "0 x log2 inf: invalid"},
        {Op::y_log2_x, infinity, one, "inf x log2 1: invalid"},
        {Op::y_log2_x, zero, zero, "0 x log2 0: invalid"},
        {Op::y_log2_x, one, infinity, "log2 inf: inf"},
        {Op::y_log2_x, ln2, largest, "log of the largest"},
        {Op::y_log2_x, ln2, denormal, "log of a denormal"},
        {Op::y_log2_x, ln2, E(0x3FFF, 0x8000000000000001), "just above 1"},
        {Op::y_log2_x, denormal, zero, "denormal y over log2 0: zero divide only"},
        {Op::y_log2_x, E(0x0000, 0x00536A98D96ECA7C), E(0x401B, 0x8000000000000000),
         "denormal y times log2 2^28: exact, yet inexact and underflowing"},
        {Op::y_log2_1p_x, ln2, E(0x3FF5, 0x8000000000000000), "ln(1 + 2^-10)"},
        {Op::y_log2_1p_x, ln2, D(-0.25), "ln 0.75"},
        {Op::y_log2_1p_x, ln2, D(0.25), "ln 1.25"},
        {Op::y_log2_1p_x, ln2, zero, "+0"},
        {Op::y_log2_1p_x, ln2, minus_zero, "-0"},
        {Op::y_log2_1p_x, one, D(1e-20), "log2(1 + 1e-20)"},
        {Op::y_log2_1p_x, infinity, zero, "inf x 0: invalid"},
        {Op::y_log2_1p_x, denormal, minus_infinity, "denormal y, x = -inf: invalid only"},
        {Op::y_log2_1p_x, ln2, denormal, "denormal"},

        {Op::exp2_minus_1, zero, none, "+0"},
        {Op::exp2_minus_1, minus_zero, none, "-0"},
        {Op::exp2_minus_1, D(0.5), none, "sqrt 2 - 1"},
        {Op::exp2_minus_1, D(-0.5), none, "1/sqrt 2 - 1"},
        {Op::exp2_minus_1, one, none, "1: exact"},
        {Op::exp2_minus_1, D(-1.0), none, "-0.5: exact"},
        {Op::exp2_minus_1, D(0.25), none, "0.25"},
        {Op::exp2_minus_1, E(0x3FE1, 0x8000000000000000), none, "2^-30"},
        {Op::exp2_minus_1, E(0x3FB9, 0x8000000000000000), none, "2^-70"},
        {Op::exp2_minus_1, denormal, none, "denormal"},
        {Op::exp2_minus_1, quiet_nan, none, "NaN"},

        // Rows that tell rules apart, each failing under one plausible fault.
        // Tininess after rounding: exact products cannot tell it from tininess before.
        {Op::multiply, E(0x0001, 0x8000000000000001), E(0x3FFE, 0xFFFFFFFFFFFFFFFE),
         "2^-16382 (1 - 2^-126) rounds up to the smallest normal: inexact, no underflow"},
        {Op::multiply, E(0x0001, 0x8000000000000001), E(0x3FFE, 0xFFFFFFFFFFFFFFFE),
         "the same chopped stays a denormal: underflow", chop},
        {Op::multiply, E(0x0001, 0x8000000000000001), E(0x3FFE, 0xFFFFFFFFFFFFFFFE),
         "the same rounded up: no underflow", round_up},
        {Op::multiply, E(0x8001, 0x8000000000000001), E(0x3FFE, 0xFFFFFFFFFFFFFFFE),
         "its negative rounded down: no underflow", round_down},
        {Op::multiply, E(0x0000, 0x7FFFFFFFFFFFFFFF), E(0x3FFF, 0x8000000000000001),
         "denormal x (1 + 2^-63) rounds up to the smallest normal: denormal, inexact"},
        {Op::multiply, E(0x0001, 0x8000000000000001), E(0x3FFE, 0xFFFFFFFFFFFFFFF0),
         "below the smallest normal after rounding too: underflow"},
        // The sticky bit from every place the alignment drops bits.
        {Op::add, one, E(0x3FBF, 0x8000000000000001),
         "1 + 2^-64 (1 + 2^-63): the highest dropped bit is sticky, above the tie"},
        {Op::add, one, E(0x3FBF, 0x8000000000000001), "1 + 2^-64 (1 + 2^-63) chopped", chop},
        {Op::add, one, E(0xBFBF, 0x8000000000000001),
         "1 - 2^-64 (1 + 2^-63): below the tie in the binade under 1"},
        {Op::add, E(0x4000, 0x8000000000000000), E(0x3FBF, 0x8000000000000001),
         "2 + 2^-64 (1 + 2^-63): every bit of it dropped, below the tie"},
        {Op::multiply, E(0x3FFF, 0x8000000000000001), E(0x3FFF, 0xC000000000000000),
         "(1 + 2^-63) x 1.5: an exact tie above an odd significand, up to even"},
        {Op::multiply, E(0x3FFF, 0x8000000080000000), E(0x3FFF, 0x8000000080000000),
         "(1 + 2^-32)^2: an exact tie above an even significand, stays"},
        {Op::multiply, E(0x3FFF, 0x8000000000000001), E(0x3FFF, 0xC000000000000000),
         "the odd tie chopped", chop},
        {Op::multiply, E(0xBFFF, 0x8000000000000001), E(0x3FFF, 0xC000000000000000),
         "the odd tie negative, rounded down: away from zero", round_down},
        {Op::multiply, E(0xBFFF, 0x8000000000000001), E(0x3FFF, 0xC000000000000000),
         "the odd tie negative, rounded up: toward zero", round_up},
        {Op::divide, E(0x3FFF, 0xEAAAAAAAAAAAAAB0), E(0x3FFF, 0x8000000000000003),
         "a quotient just above a tie: only the last remainder tells"},
        {Op::divide, E(0x3FFF, 0xEAAAAAAAAAAAAAB0), E(0x3FFF, 0x8000000000000003),
         "the same rounded up", round_up},
        {Op::divide, E(0x0000, 0x7555555555555558), E(0x0001, 0x8000000000000003),
         "the same quotient of a denormal: just above a tie, by the last remainder"},
        {Op::square_root, E(0x3FFE, 0xFFFFFFFFFFFFFFFF), none,
         "just below 1: just below the tie under 1"},
        {Op::square_root, E(0x3FFF, 0xFFFFFFFFFFFFFFFF), none, "just below 2"},
        {Op::square_root, E(0x4000, 0xFFFFFFFFFFFFFFFF), none, "just below 4: just below 2"},
        {Op::square_root, E(0x4000, 0xFFFFFFFFFFFFFFFE), none,
         "4 - 2^-61: the remainder exactly twice the root, which the last correction keeps"},
        {Op::square_root, E(0x403E, 0xFFFFFFFE00000001), none, "(2^32 - 1)^2: exact"},
        {Op::square_root, E(0x3FFF, 0x8000000000000001), none, "1 + 2^-63, rounded up", round_up},
        {Op::square_root, E(0x7FFE, 0xFFFFFFFFFFFFFFFF), none, "the largest"},
        {Op::store, E(0x43FE, 0xFFFFFFFFFFFFFC00), none,
         "halfway above the largest double, chopped: the largest", chop},
        {Op::store, E(0xC3FE, 0xFFFFFFFFFFFFFC00), none,
         "its negative rounded up: the negative largest", round_up},
        {Op::store, E(0x3C00, 0xFFFFFFFFFFFFF801), none,
         "above halfway to the smallest normal double, chopped: the largest subnormal", chop},
        {Op::store, E(0x3C00, 0xFFFFFFFFFFFFF001), none,
         "a unit above the largest subnormal double, rounded up: the smallest normal", round_up},
        {Op::add, third, E(0xBFFD, 0xAAAAAAAAAAAAAAAB), "x + -x rounded down: -0", round_down},
        {Op::truncate, D(-2.5), none, "-2.5 under up: still chopped, -2", round_up},
        {Op::to_int, D(-2.5), none, "-2.5 under down: still chopped, -2", round_down},
        {Op::scale, E(0x0001, 0xFFFFFFFFFFFFFFFF), D(-1.0),
         "into the denormals by one: a tie, up to the smallest normal, yet tiny"},
        {Op::pi, none, none, "pi rounded up", round_up},
        {Op::pi, none, none, "pi chopped", chop},
        {Op::ln_2, none, none, "ln 2 rounded down", round_down},
        {Op::log2_e, none, none, "log2 e rounded up", round_up},

        // Found by comparing the two units on random operands; checked against MPFR at 400
        // bits apart from the software unit.
        {Op::sine, E(0x3FFB, 0xCB0CDA3A090E60A4), none, "one unit off on the x87"},
        {Op::cosine, E(0xBFFF, 0xFFC000FFFE000003), none, "one unit off on the x87"},
        {Op::arctangent, E(0x3FD7, 0xA132E76B3A6D0B09), E(0x401C, 0xB7E097B18BBD3276),
         "one unit off on the x87"},
        {Op::y_log2_x, E(0x3FBE, 0xADBCE91BA7165813), E(0x4010, 0xA2861313FCFDA8C8),
         "one unit off on the x87"},
        {Op::y_log2_1p_x, E(0x3FD2, 0x941AB51A89E1DDB5), E(0x3FF1, 0xD5CE6F3799BBDEEA),
         "one unit off on the x87"},
        {Op::exp2_minus_1, E(0x3FE4, 0xFD5D19C1764BF0A1), none, "one unit off on the x87"},

        {Op::pi, none, none, "pi rounded to nearest"},
        {Op::ln_2, none, none, "ln 2 rounded to nearest"},
        {Op::log2_e, none, none, "log2 e rounded to nearest"},
    };
}

// Operands of random significands over a spread of exponents, for the rounding of the
// transcendental instructions; |x| < 1 where the instruction asks for it.
void add_random(std::vector<Case>& all) {
    // The standard fixes this generator's sequence, so a fixed seed gives the same rows on every
    // run and with every library. The rows share one stream: adding, removing or reordering a draw
    // changes all the random rows after it. Within a braced row the operands are drawn left to
    // right, an order the language guarantees for braces but not for function arguments.
    std::mt19937_64 random(20261223);
    // Takes three numbers from the stream, for exponent, sign and significand in that order. Both
    // bounds are included: operand(-40, 40) has a span of 81, so the exponent field runs from
    // 0x3FFF - 40 to 0x3FFF + 40. Bounds must stay inside the normal range, as nothing clips the
    // field.
    auto operand = [&random](int low, int high) {
        auto span = static_cast<std::uint64_t>(high - low + 1);
        // A plain remainder depends on the generator alone, while the algorithm of a standard
        // distribution is left to the library and could give other rows elsewhere. With spans this
        // small against 2^64 the unevenness is negligible.
        auto exponent =
            static_cast<std::uint16_t>(0x3FFF + low + static_cast<int>(random() % span));
        std::uint16_t sign = (random() & 1) != 0 ? 0x8000 : 0;
        // The integer bit is forced on, since a nonzero exponent field without it is no valid
        // number on the x87.
        return E(static_cast<std::uint16_t>(sign | exponent), random() | 0x8000000000000000);
    };
    // Draws the sign as operand does and then clears it, for the square root's operand and the
    // logarithm's x, where a negative value would only give the invalid result and test no
    // rounding.
    auto positive = [&](int low, int high) {
        Bits b = operand(low, high);
        b.sign_exponent &= 0x7FFF;
        return b;
    };
    // Four operations of six rows each. With exponents up to 80 apart, some sums have the smaller
    // addend wholly below the larger one's last place.
    const Op basic[] = {Op::add, Op::subtract, Op::multiply, Op::divide};
    for (Op op : basic)
        for (int i = 0; i < 6; ++i)
            all.push_back({op, operand(-40, 40), operand(-40, 40), "random"});
    for (int i = 0; i < 6; ++i) all.push_back({Op::square_root, positive(-40, 40), none, "random"});
    for (int i = 0; i < 6; ++i) all.push_back({Op::store, operand(-40, 40), none, "random"});
    // Sixteen rounds of six operations, 96 rows, interleaved rather than grouped by operation.
    for (int i = 0; i < 16; ++i) {
        // An exponent of at most 62 keeps |x| below 2^63. From there on the instruction leaves its
        // operand as it is, and reference() declines the row.
        all.push_back({Op::sine, operand(-20, 62), none, "random"});
        all.push_back({Op::cosine, operand(-20, 62), none, "random"});
        all.push_back({Op::arctangent, operand(-30, 30), operand(-30, 30), "random"});
        // x must be positive to have a logarithm, while y may have either sign, which only carries
        // over to the product.
        all.push_back({Op::y_log2_x, operand(-5, 5), positive(-300, 300), "random"});
        // An exponent of at most -3 keeps |x| below 2^-2 = 0.25, inside the range fyl2xp1 is
        // defined for, whose bound is 1 - sqrt(2)/2, about 0.29.
        all.push_back({Op::y_log2_1p_x, operand(-5, 5), operand(-30, -3), "random"});
        // The largest exponent, -1, keeps |x| below 1, the range f2xm1 is defined for.
        all.push_back({Op::exp2_minus_1, operand(-30, -1), none, "random"});
    }
}

// 1 + 2^-d rounded up and 1 - 2^-d chopped, the smaller addend's one bit landing on each
// place of the aligned sum: the guard, the round bit, the sticky bits of both halves of the
// 128-bit sum, and beyond it.
void add_sticky_positions(std::vector<Case>& all) {
    // Each distance makes two rows, so the 68 consecutive ones and the two far ones add 140 rows.
    std::vector<int> distances;
    for (int d = 64; d <= 131; ++d) distances.push_back(d);  // every place of the 128 bits
    // This and the next distance exceed the width of the 128-bit sum. In C++ a shift by the full
    // width or more is undefined, so such an alignment cannot be one plain shift, yet the addend
    // must still leave its sticky bit.
    distances.push_back(192);
    distances.push_back(16000);
    for (int d : distances) {
        // The field must stay above zero for this to be a normal power of two; at the farthest
        // distance it is 16383 - 16000 = 383.
        Bits small = E(static_cast<std::uint16_t>(0x3FFF - d), 0x8000000000000000);
        std::string place = "2^-" + std::to_string(d);
        // Rounded up, the answer is 1 + 2^-63 at every distance here, however small the addend. If
        // its one bit were dropped without a trace the sum would come out as exactly 1, so the
        // result alone shows the loss.
        all.push_back({Op::add, one, small, "1 + " + place + " rounded up", round_up});
        Bits minus = small;
        minus.sign_exponent |= 0x8000;
        // Chopped, the answer is 1 - 2^-64 at every distance. At 64 it is exact; beyond that the
        // true difference lies between it and 1, and a lost bit would leave 1.
        all.push_back({Op::add, one, minus, "1 - " + place + " chopped", chop});
    }
}

// Sums whose smaller addend lies below the larger's last place, about the point where
// that begins (exponents 63 apart, still an exact alignment) and beyond it: under each
// rounding control, both signs of the larger addend, the smaller of the same and of the
// other sign; the larger a power of two (taken down into the binade beneath, whose grid
// is twice as fine) or an odd significand; the smaller a power of two (exactly the tie at
// 65 below a power of two) or one and a half of one (above the tie at 64).
void add_far_sums(std::vector<Case>& all) {
    // The loops below make 4 modes x 2 larger x 2 signs x 2 relative signs x 5 distances x 2
    // smaller = 320 rows, and the last loop adds seven for each mode, 28 more.
    struct Mode {
        std::uint16_t rounding;
        const char* name;
    };
    const Mode modes[] = {
        {to_nearest, "to nearest"}, {round_down, "down"}, {round_up, "up"}, {chop, "chopped"}};
    struct Larger {
        std::uint64_t significand;
        const char* name;
    };
    // The second significand is odd, so that a tie to even moves it: 1.5 + 2^-63 plus 2^-64 lies
    // halfway between two neighbours and goes up to 1.5 + 2^-62. The same tie above 1, whose
    // significand is even, stays at 1.
    const Larger larger[] = {{0x8000000000000000, "1"}, {0xC000000000000001, "1.5 + 2^-63"}};
    struct Smaller {
        std::uint64_t significand;
        const char* name;
    };
    // The name is a prefix to the power of two in the row's text, hence the empty one for the
    // power itself and the trailing space in the other.
    const Smaller smaller[] = {{0x8000000000000000, ""}, {0xC000000000000000, "1.5 x "}};
    // For a smaller addend that is a power of two, 63 is the last place of 1 and 64 half of it.
    // Just under 1 the places are 2^-64 apart, so 1 - 2^-65 lies halfway between 1 - 2^-64 and 1,
    // and to nearest gives 1, the even one.
    const int distances[] = {63, 64, 65, 66, 16000};
    for (const Mode& mode : modes)
        for (const Larger& big : larger)
            for (int a_negative = 0; a_negative < 2; ++a_negative)
                for (int opposite = 0; opposite < 2; ++opposite)
                    for (int d : distances)
                        for (const Smaller& small : smaller) {
                            auto a_sign = static_cast<std::uint16_t>(a_negative != 0 ? 0x8000 : 0);
                            // Unequal flags mean a negative b: a positive a with an opposite b
                            // gives minus, a negative a with an opposite b gives plus, and with
                            // opposite at 0 b takes the sign of a.
                            auto b_sign = static_cast<std::uint16_t>(
                                (a_negative != opposite) ? 0x8000 : 0);
                            // Here a is always the larger addend, and the operation is always an
                            // addition; the last loop supplies the swapped order and the
                            // subtractions.
                            Bits a = E(static_cast<std::uint16_t>(a_sign | 0x3FFF), big.significand);
                            Bits b = E(static_cast<std::uint16_t>(b_sign | (0x3FFF - d)),
                                       small.significand);
                            // The text is written from b's sign, so it reads as the signed sum
                            // itself: a negative, b alike, 64 apart, with the larger smaller
                            // addend, rounded up, gives "-1 - 1.5 x 2^-64, up".
                            std::string what = std::string(a_negative != 0 ? "-" : "") + big.name +
                                               (b_sign != 0 ? " - " : " + ") + small.name +
                                               "2^-" + std::to_string(d) + ", " + mode.name;
                            all.push_back({Op::add, a, b, what, mode.rounding});
                        }
    // The smaller addend a denormal, the larger the second operand, and the largest value
    // rounded past the range.
    const Bits tiny = E(0x0000, 0x4000000000000001);
    for (const Mode& mode : modes) {
        std::string name = mode.name;
        // Field 0x0041 is 65, giving 2^(65 - 16383) = 2^-16318. The denormal scales as field 1, so
        // it is aligned 64 places down, not 65; taking its field of 0 literally would shift it one
        // place too far.
        all.push_back({Op::add, E(0x0041, 0x8000000000000000), tiny,
                       "2^-16318 + a denormal a little above 2^-16383, " + name, mode.rounding});
        all.push_back({Op::subtract, E(0x8041, 0x8000000000000000), tiny,
                       "-2^-16318 - that denormal, " + name, mode.rounding});
        // Here the denormal's lowest bit decides. Beneath 2^-16318 the places are 2^-16382 apart
        // and half of one is 2^-16383; the subtrahend is 2^-16445 more than that half, so to
        // nearest goes down to 2^-16318 - 2^-16382 instead of staying on the tie.
        all.push_back({Op::subtract, E(0x0041, 0x8000000000000000), tiny,
                       "2^-16318 - that denormal, " + name, mode.rounding});
        // The result takes its sign from the second operand, which dominates. Its magnitude, 1 -
        // 1.5 x 2^-65, is three quarters of a place below 1, so to nearest gives -(1 - 2^-64).
        all.push_back({Op::add, E(0x3FBE, 0xC000000000000000), E(0xBFFF, 0x8000000000000000),
                       "1.5 x 2^-65 - 1: the larger second, " + name, mode.rounding});
        // The subtraction negates the second operand, which is also the larger: the sign must be
        // turned before or along with the exchange of operands. To nearest gives -1.
        all.push_back({Op::subtract, E(0x3FB9, 0x8000000000000000), one,
                       "2^-70 - 1 as a difference, " + name, mode.rounding});
        // Upward this overflows to infinity; in the other three modes it stays at the largest
        // value, inexact.
        all.push_back({Op::add, largest, smallest_normal,
                       "the largest + the smallest normal, " + name, mode.rounding});
        // The mirror image of the row above: here it is rounding down that overflows, to minus
        // infinity.
        all.push_back({Op::subtract, E(0xFFFE, 0xFFFFFFFFFFFFFFFF), smallest_normal,
                       "-the largest - the smallest normal, " + name, mode.rounding});
    }
}

// The exact sum (or difference) of a row of finite operands rounded by MPFR under the
// row's rounding control: an account of those rows apart from both units.
bool sum_reference(const Case& c, Bits& out) {
    // False means that there is nothing to compare, and out is then left unset, so a caller may
    // read it only after true.
    if (c.op != Op::add && c.op != Op::subtract) return false;
    // Besides infinities and NaNs this turns away a nonzero exponent field whose integer bit is
    // clear, which the x87 treats as an invalid operand. A field of zero passes with any
    // significand, as zero or a denormal.
    auto finite_value = [](Bits x) {
        unsigned field = x.sign_exponent & 0x7FFF;
        return field != 0x7FFF && (field == 0 || (x.significand >> 63) != 0);
    };
    if (!finite_value(c.a) || !finite_value(c.b)) return false;
    // Chopping is MPFR's rounding toward zero; any other value of the field falls through to
    // nearest.
    mpfr_rnd_t mode = c.rounding == round_down ? MPFR_RNDD
                      : c.rounding == round_up ? MPFR_RNDU
                      : c.rounding == chop     ? MPFR_RNDZ
                                               : MPFR_RNDN;
    // Wide enough to hold every sum of two extended values exactly.
    constexpr mpfr_prec_t w = 33000;
    // Extended values reach from 2^16383 down to 2^-16445, 16829 binary places, and a sum needs
    // one more for its carry, so nothing is lost at this width and the one rounding is the later
    // one to 64 bits.
    mpfr_t a, b, r;
    mpfr_inits2(w, a, b, r, static_cast<mpfr_ptr>(nullptr));
    set_extended(a, c.a);
    set_extended(b, c.b);
    // Although the sum is exact, the mode still matters to it: x + -x is -0 when rounding down and
    // +0 in the other modes, for MPFR as for the x87.
    if (c.op == Op::add)
        mpfr_add(r, a, b, mode);
    else
        mpfr_sub(r, a, b, mode);
    out = round_to_extended(r, mode);
    mpfr_clears(a, b, r, static_cast<mpfr_ptr>(nullptr));
    return true;
}

// The correctly rounded result, from MPFR at 400 bits, of a transcendental row whose
// operands are finite and whose result is finite and not zero; false for the others,
// whose results are the x87's own special ones.
bool reference(const Case& c, Bits hardware, Bits& out) {
    // The same test of operands as in sum_reference. On every false return out keeps what the
    // caller put there, and run() relies on that for its fallback.
    auto finite_value = [](Bits x) {
        unsigned field = x.sign_exponent & 0x7FFF;
        return field != 0x7FFF && (field == 0 || (x.significand >> 63) != 0);
    };
    // The x87's own result tells the special rows. Its NaN, infinity or zero covers cases such as
    // a negative or zero x of a logarithm, or log2 1, so the formulas below are not asked for
    // them. A denormal result, field 0 with a nonzero significand, does go on to MPFR.
    unsigned field = hardware.sign_exponent & 0x7FFF;
    bool special_result = field == 0x7FFF || (field == 0 && hardware.significand == 0);
    // Only these three read b, so b is checked for them alone.
    bool binary = c.op == Op::arctangent || c.op == Op::y_log2_x || c.op == Op::y_log2_1p_x;
    if (!transcendental(c.op) || special_result || !finite_value(c.a) ||
        (binary && !finite_value(c.b)))
        return false;
    // The field 0x3FFF + 63 = 0x403E is the exponent of 2^63, where the instruction stops reducing
    // and hands its operand back.
    if ((c.op == Op::sine || c.op == Op::cosine) && (c.a.sign_exponent & 0x7FFF) >= 0x3FFF + 63)
        return false;  // left as it is
    // Built on the first row that gets this far and kept for the later ones.
    static const TrigReference trig;
    constexpr mpfr_prec_t w = 400;
    mpfr_t a, b, t, r;
    mpfr_inits2(w, a, b, t, r, static_cast<mpfr_ptr>(nullptr));
    set_extended(a, c.a);
    set_extended(b, c.b);
    switch (c.op) {
        case Op::sine:
        case Op::cosine:
            // Of the argument reduced exactly by the unit's 66-bit pi, by the quadrant.
            trig.value(r, c.op == Op::cosine, c.a);
            break;
        case Op::arctangent:
            // Here a is y and b is x, the order mpfr_atan2 takes them in. The signs of both choose
            // the quadrant, which a quotient y/x would lose.
            mpfr_atan2(r, a, b, MPFR_RNDN);
            break;
        case Op::y_log2_x:
            // The operands are a for y and b for x, so the logarithm is taken of b and multiplied
            // by a.
            mpfr_log2(t, b, MPFR_RNDN);
            mpfr_mul(r, t, a, MPFR_RNDN);
            break;
        case Op::y_log2_1p_x:
            // Forming 1 + x first would lose a denormal x altogether: 2^-16383 beside 1 is far
            // below 400 bits. log1p works from x itself, and the division by ln 2 changes the
            // base.
            mpfr_log1p(t, b, MPFR_RNDN);
            // Despite its name this MPFR function gives the natural logarithm of 2. r is only
            // borrowed for it and is overwritten by the product below.
            mpfr_const_log2(r, MPFR_RNDN);
            mpfr_div(t, t, r, MPFR_RNDN);
            mpfr_mul(r, t, a, MPFR_RNDN);
            break;
        default:  // exp2_minus_1
            // Uses 2^x - 1 = e^(x ln 2) - 1. expm1 keeps full relative precision for a tiny x,
            // where subtracting 1 from a power would cancel nearly every bit.
            mpfr_const_log2(t, MPFR_RNDN);
            mpfr_mul(t, t, a, MPFR_RNDN);
            mpfr_expm1(r, t, MPFR_RNDN);
            break;
    }
    // Rounded to nearest without looking at the row's rounding control. That agrees with run()
    // because every transcendental row is to nearest; a directed one would need the mode passed
    // here, as sum_reference does.
    out = round_to_extended(r);
    mpfr_clears(a, b, t, r, static_cast<mpfr_ptr>(nullptr));
    return true;
}

// Writes the pair as a braced initializer, so the output can be compiled as it stands. The cast
// makes the argument match %llX where uint64_t is unsigned long.
void print_bits(Bits b) {
    std::printf("{0x%04X, 0x%016llX}", b.sign_exponent,
                static_cast<unsigned long long>(b.significand));
}

// Names the machine for the table's first line, because the x87 columns are one processor's
// answers. If the file cannot be opened the fields stay empty and the run goes on.
std::string processor() {
    std::FILE* f = std::fopen("/proc/cpuinfo", "r");
    std::string vendor, family, model, name, stepping;
    char line[512];
    while (f != nullptr && std::fgets(line, sizeof line, f) != nullptr) {
        std::string s(line);
        // Cuts a line of the form "stepping\t: 7\n" to "7": the value starts two characters past
        // the colon, and the last character, the newline, is dropped.
        auto value = [&s] {
            std::string v = s.substr(s.find(':') + 2);
            return v.substr(0, v.size() - 1);
        };
        // Each field is taken once, from the first processor listed, as later blocks find it
        // filled. The keys overlap: "model" also begins "model name", so the plain model is looked
        // for with the tab that follows it.
        if (name.empty() && s.rfind("model name", 0) == 0)
            name = value();
        else if (vendor.empty() && s.rfind("vendor_id", 0) == 0)
            vendor = value();
        else if (family.empty() && s.rfind("cpu family", 0) == 0)
            family = value();
        else if (model.empty() && s.rfind("model\t", 0) == 0)
            model = value();
        else if (stepping.empty() && s.rfind("stepping", 0) == 0)
            stepping = value();
    }
    if (f != nullptr) std::fclose(f);
    return name + " (" + vendor + ", family " + family + ", model " + model + ", stepping " +
           stepping + ")";
}

// Runs each row on both units, compares, and prints it. A difference is counted and reported but
// does not stop the loop, so the table is complete even when the program fails.
int run() {
    // The order of these four calls is the order of the rows in the output.
    std::vector<Case> all = cases();
    add_sticky_positions(all);
    add_far_sums(all);
    add_random(all);
    int wrong = 0;
    std::printf("// Produced by tests/x87/make_unit_table.cpp on %s.\n", processor().c_str());
    std::printf(
        "// {operation, a, b, x87 result, x87 flags, correctly rounded result, what it shows"
        "[, rounding]}\n");
    for (const Case& c : all) {
        // The row's rounding bits are added to a word with every exception masked, so overflow or
        // an invalid operand returns its default result and sets a flag instead of trapping.
        auto control = static_cast<std::uint16_t>(all_masked | c.rounding);
        x87::load_control_word(control);
        // Flags stay set until cleared, so without this a row would also show those of the rows
        // before it.
        x87::clear_exceptions();
        Bits h = run_hardware(c.op, c.a, c.b);
        // Read straight after the operation, before any other floating-point work could add flags
        // of its own.
        auto hf = static_cast<unsigned>(x87::status_word() & x87::exception_flags);
        // The hardware's control word also governs the program's own long double arithmetic, so
        // rounding to nearest is put back before anything else runs.
        x87::load_control_word(all_masked);
        // The software unit keeps its own control and status words, so it needs the same steps:
        // load, clear, run, read the flags, restore.
        unit::load_control_word(control);
        unit::clear_exceptions();
        Bits s = run_on_unit(c.op, c.a, c.b);
        auto sf = static_cast<unsigned>(unit::status_word() & x87::exception_flags);
        unit::load_control_word(all_masked);
        // The correct result: the x87's for the exact operations and the special cases,
        // MPFR's for the transcendental ones.
        Bits correct = h;
        // Overwrites the x87's result with MPFR's where that applies. The returned value is kept
        // for the remark added to the text further down.
        bool from_reference = reference(c, h, correct);
        // Compares patterns, not values: +0 and -0 differ here, and equal NaNs match, the reverse
        // of what == on the numbers would say.
        auto same = [](Bits x, Bits y) {
            return x.sign_exponent == y.sign_exponent && x.significand == y.significand;
        };
        // Results are held to the correct value but flags to the x87's, in every row. So where the
        // x87's approximation is one unit off, the software unit passes by differing from it.
        if (sf != hf || !same(s, correct)) {
            std::fprintf(stderr, "software unit differs: %s %s\n", op_name(c.op), c.what.c_str());
            ++wrong;
        }
        Bits exact_sum;
        // Holds the x87 itself to account, for sums alone. The order of the test matters, as
        // exact_sum is set only when sum_reference returns true. Flags play no part here, since
        // MPFR's side gives none.
        if (sum_reference(c, exact_sum) && !same(h, exact_sum)) {
            std::fprintf(stderr, "the x87 differs from MPFR: %s %s\n", op_name(c.op),
                         c.what.c_str());
            ++wrong;
        }
        // From here the fields follow the order announced in the second header line: the
        // operation, both operands, the x87's result and flags, then the correct result.
        std::printf("{Op::%s, ", op_name(c.op));
        print_bits(c.a);
        std::printf(", ");
        print_bits(c.b);
        std::printf(", ");
        print_bits(h);
        std::printf(", 0x%02X, ", hf);
        print_bits(correct);
        std::string what = c.what;
        // The search for "x87" leaves alone the rows whose text already says it, so the remark
        // does not appear twice.
        if (from_reference && !same(h, correct) && what.find("x87") == std::string::npos)
            what += ": one unit off on the x87";
        // The text goes unescaped into a string literal, so a row's text must hold no double quote
        // or backslash.
        std::printf(", \"%s\"", what.c_str());
        // Left out for the common case, as the brackets in the header line show; a directed row
        // ends with its control bits, as in a chopped or rounded-up one.
        if (c.rounding != to_nearest) std::printf(", 0x%04X", c.rounding);
        std::printf("},\n");
    }
    // The exit status is the one sign of failure on the program's side besides the messages: the
    // table printed above has the same form either way.
    return wrong == 0 ? 0 : 1;
}

}  // namespace
}  // namespace calc::test

// The table goes to standard output and the differences to standard error, so redirecting the one
// into the table's file leaves the other on the terminal.
int main() {
    return calc::test::run();
}
