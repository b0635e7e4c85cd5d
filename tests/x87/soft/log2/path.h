// Which of the logarithm's paths operands take, for the tests that must reach every one:
// the same dispatch as extended_log2.cpp, down to the fast path's own verdict.
#pragma once

#include <cstdint>

#include "x87/soft/log2/paths.h"
#include "x87/soft/soft_unit.h"
#include "x87/unit_operations.h"
#include "x87/unit_table.h"

namespace calc::test {

namespace soft = calc::soft;

enum class Path {
    exact,      // x (or 1 + x) a power of two: one product
    beyond,     // fyl2xp1 of 2^n, n >= 80: y n and a sticky bit
    fast,       // settled by the 128-bit approximation
    wide,       // left by it to the 256-bit one, which settles it
    unsettled,  // left unsettled by both: never expected
};

// The approximations' argument for operands that reach the logarithm (y finite and not
// zero, x or 1 + x positive, finite and not one); the path when they never get there.
inline bool argument_for(Bits x, bool one_plus, soft::logarithm::Argument& argument, Path& path) {
    soft::Unpacked ux = soft::unpack(extended_of(x));
    constexpr soft::u128 power = soft::u128{1} << 127;
    std::int32_t k = 0;
    path = Path::exact;
    if (one_plus) {
        if (!ux.negative && ux.e >= 80 && ux.m == power) {
            path = Path::beyond;
            return false;
        }
        return soft::logarithm::argument_of_one_plus(ux, argument, k);
    }
    if (ux.m == power) return false;
    argument = soft::logarithm::argument_of(ux);
    return true;
}

inline soft::Unpacked unpacked(Bits b) {
    return soft::unpack(extended_of(b));
}

// The path the operands take. The flags the paths raise stay: clear them after.
inline Path path_of(Bits y, Bits x, bool one_plus) {
    soft::logarithm::Argument argument;
    Path path = Path::exact;
    if (!argument_for(x, one_plus, argument, path)) return path;
    Extended r;
    if (soft::logarithm::fast(unpacked(y), argument, r)) return Path::fast;
    return soft::logarithm::wide(unpacked(y), argument, r) ? Path::wide : Path::unsettled;
}

}  // namespace calc::test
