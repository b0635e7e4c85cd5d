// Which of the logarithm's paths operands take, for the tests that must reach every one:
// the same dispatch as extended_log2.cpp, down to the fast path's own verdict.
#pragma once

#include <cstdint>

#include "x87/soft/log2_paths.h"
#include "x87/soft/soft_unit.h"
#include "x87/unit_table.h"

namespace calc::test {

enum class Path {
    exact,   // x (or 1 + x) a power of two: one product
    beyond,  // fyl2xp1 of 2^n, n >= 80: y n and a sticky bit
    fast,    // settled by the 128-bit approximation
    wide,    // left by it to the 256-bit one, which settles it
    unsettled,  // left unsettled by both: never expected
};

// For operands that reach the logarithm: y finite and not zero, x (or 1 + x) positive,
// finite and not one. The flags the fast path raises stay: clear them after.
inline Path path_of(Bits y, Bits x, bool one_plus) {
    namespace soft = calc::soft;
    soft::Unpacked ux = soft::unpack(Extended::from_parts(x.sign_exponent, x.significand));
    constexpr soft::u128 power = soft::u128{1} << 127;
    soft::logarithm::Argument argument;
    std::int32_t k = 0;
    if (one_plus) {
        if (!ux.negative && ux.e >= 80 && ux.m == power) return Path::beyond;
        if (!soft::logarithm::argument_of_one_plus(ux, argument, k)) return Path::exact;
    } else {
        if (ux.m == power) return Path::exact;
        argument = soft::logarithm::argument_of(ux);
    }
    soft::Unpacked uy = soft::unpack(Extended::from_parts(y.sign_exponent, y.significand));
    Extended r;
    if (soft::logarithm::fast(uy, argument, r)) return Path::fast;
    return soft::logarithm::wide(uy, argument, r) ? Path::wide : Path::unsettled;
}

}  // namespace calc::test
