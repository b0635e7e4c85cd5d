// The rows of the unit's instruction tables: operands, the result and exception flags the
// x87 gave for them, and the correctly rounded result. The rows are produced on an x86-64
// machine by make_unit_table.cpp (the processor is named in unit_table.inc) and the same
// rows run against whichever unit the build has.
#pragma once

#include <cstdint>

#include "x87/extended_layout.h"

namespace calc::test {

enum class Op {
    load,   // fld of a double: a holds the double's bits in its significand
    store,  // fstp to a double: the result's significand holds the double's bits
    add,
    subtract,
    multiply,
    divide,
    square_root,
    less,      // a < b in C++, an ordering (signalling) comparison: result 1 or 0
    equal,     // a == b in C++, a quiet comparison: result 1 or 0
    compare,   // fcomi: result the order, 0 less, 1 equal, 2 greater, 3 unordered
    truncate,  // frndint under chop
    to_int,    // fistp of a 32-bit integer under chop: result the integer's bits
    scale,
    sine,
    cosine,
    arctangent,   // fpatan of y = a, x = b
    y_log2_x,     // y = a, x = b
    y_log2_1p_x,  // y = a, x = b
    exp2_minus_1,
    pi,
    ln_2,
    log2_e,
};

// An operand or result: the extended format's sign, exponent and significand.
using Bits = layout::ExtendedParts;

// An integer result (a comparison, an order, a stored double's bits) in a row's significand.
inline Bits integer_bits(std::uint64_t n) {
    return Bits{0, n};
}

struct UnitRow {
    Op op;
    Bits a;
    Bits b;
    Bits hardware;           // the x87's result
    std::uint8_t flags;      // the x87's exception flags (invalid 01 ... precision 20)
    Bits correctly_rounded;  // differs from the x87's only where the x87 is not correct
    const char* what;
    // The control word's rounding field the row runs under (to nearest unless it says).
    std::uint16_t rounding = 0;
};

// The rounding field's four settings.
inline constexpr std::uint16_t to_nearest = 0x0000;
inline constexpr std::uint16_t round_down = 0x0400;
inline constexpr std::uint16_t round_up = 0x0800;
inline constexpr std::uint16_t chop = 0x0C00;

}  // namespace calc::test
