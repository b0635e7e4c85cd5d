// The literals of fsin and fcos (tables.inc, written by a generator that checks them
// against MPFR) in the types the paths use.
#pragma once

#include "x87/soft/core/fixed.h"

namespace calc::soft::trig {

constexpr u128 U128(std::uint64_t high, std::uint64_t low) {
    return u128{high} << 64 | low;
}

struct TablePoint {
    u128 sine;
    u128 cosine;
};

#include "x87/soft/trig/tables.inc"

}  // namespace calc::soft::trig
