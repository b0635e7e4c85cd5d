// The common case of the basic operations, for the files that define them: both operands
// normal (or a zero where it costs a test), rounding to nearest with the precision
// exception masked, a normal result. Out of line as the operations themselves: inlined at
// every use in the layers above, their copies made most of the program's code, and a call
// costs the operation only a few instructions.
#pragma once

#include <cstdint>

#include "x87/soft/basic/general.h"
#include "x87/soft/core/format.h"

namespace calc::soft {

// Everything else (specials, denormals, the directed roundings but for sums whose smaller
// addend lies wholly below the larger's last place, an unmasked precision exception,
// results that overflow or come near the denormals) goes to the general operation, which
// gives the same for these too.
namespace fast {

// The only flag a short path raises is the precision flag, so with its exception masked
// nothing there can trap: the short paths stay leaf functions, with no registers to save
// for a trap handler's call.
inline bool precision_masked() {
    return (state.control & x87::precision_flag) != 0;
}

// Both operands normal: the integer bits tested at once.
inline bool both_normal(Extended a, Extended b) {
    return field_of(a) - 1 < 0x7FFEu && field_of(b) - 1 < 0x7FFEu &&
           ((a.significand & b.significand) >> 63) != 0;
}

// Rounding to nearest, and the precision exception masked.
inline bool to_nearest() {
    return (state.control & (x87::rounding_control | x87::precision_flag)) ==
           x87::precision_flag;
}

// The precision flag of an inexact result (its exception masked: see above).
inline void inexact() {
    state.status = static_cast<std::uint16_t>(state.status | x87::precision_flag);
}

// m (bit 127 set) rounded to nearest-even at 64 bits, with the biased exponent of its top
// bit; false where the result would not be normal.
inline bool round_normal(bool negative, int biased, u128 m, Extended& result) {
    auto kept = static_cast<std::uint64_t>(m >> 64);
    auto below = static_cast<std::uint64_t>(m);
    bool inexact_result = below != 0;
    // Up past the half, or on it with kept odd.
    if (inexact_result && (below >> 63) != 0 && ((below << 1) != 0 || (kept & 1) != 0) &&
        ++kept == 0) {
        kept = std::uint64_t{1} << 63;
        ++biased;
    }
    if (biased < 1 || biased > 0x7FFE) return false;
    if (inexact_result) inexact();
    result =
        Extended::from_parts(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), kept);
    return true;
}

// a + b for normal operands, |a| the larger, where all of b lies below a's last place
// (exponents more than 63 apart), under any rounding control: a long number's later digits
// all come this way. b's bits beside a's take the place of the low half of a 128-bit sum,
// those beyond it kept as a sticky bit, which rounds as they would, since no rounding
// boundary falls on the lowest bit. Subtracted, b takes a unit off the last place and leaves
// the complement below it; from a power of two the sum falls into the binade beneath, a
// grid twice as fine, which may hold it exactly (a minus half its last place).
inline bool far_sum(Extended a, Extended b, unsigned d, Extended& result) {
    unsigned s = d - 64;
    std::uint64_t below = s >= 64  ? 1
                          : s == 0 ? b.significand
                                   : b.significand >> s | ((b.significand << (64 - s)) != 0);
    bool negative = (a.sign_exponent & 0x8000) != 0;
    int biased = static_cast<int>(field_of(a));
    u128 m = u128{a.significand} << 64;
    if (((a.sign_exponent ^ b.sign_exponent) & 0x8000) == 0) {
        m |= below;
    } else {
        m -= below;
        if ((m >> 127) == 0) {
            m <<= 1;
            --biased;
        }
    }
    auto kept = static_cast<std::uint64_t>(m >> 64);
    auto low = static_cast<std::uint64_t>(m);
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    bool up;
    switch (state.control & x87::rounding_control) {
        case 0x0000:  // to nearest, ties to even
            up = low > half || (low == half && (kept & 1) != 0);
            break;
        case 0x0400:  // down
            up = negative && low != 0;
            break;
        case 0x0800:  // up
            up = !negative && low != 0;
            break;
        default:  // chop
            up = false;
            break;
    }
    if (up && ++kept == 0) {
        kept = half;
        ++biased;
    }
    if (biased < 1 || biased > 0x7FFE) return false;
    if (low != 0) inexact();
    result =
        Extended::from_parts(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), kept);
    return true;
}

// a + b for normal operands with the precision exception masked. Within 63 of each other
// their exponents take round to nearest only: the smaller addend aligned without losing a
// bit, the sum exact in 128 bits and a carry, rounded once. Further apart, far_sum.
inline bool sum(Extended a, Extended b, Extended& result) {
    if (field_of(a) < field_of(b) ||
        (field_of(a) == field_of(b) && a.significand < b.significand)) {
        Extended t = a;
        a = b;
        b = t;
    }
    unsigned d = field_of(a) - field_of(b);
    if (d > 63) return far_sum(a, b, d, result);
    if (!to_nearest()) return false;
    bool negative = (a.sign_exponent & 0x8000) != 0;
    int biased = static_cast<int>(field_of(a));
    // b's significand aligned to a's: `high` beside a's 64 bits, `low` the bits below them
    // (none lost, as d < 64). The sum is then exact in 128 bits and a carry.
    std::uint64_t high = b.significand >> d;
    std::uint64_t low = d == 0 ? 0 : b.significand << (64 - d);
    if (((a.sign_exponent ^ b.sign_exponent) & 0x8000) == 0) {
        std::uint64_t top = a.significand + high;
        if (top >= a.significand) return round_normal(negative, biased, u128{top} << 64 | low, result);
        // A carry: one place up. The bit shifted out of `low` is zero (low ends in 64 - d
        // zeros, and d < 64), so nothing is lost.
        u128 m = u128{1} << 127 | u128{top} << 63 | low >> 1;
        return round_normal(negative, biased + 1, m, result);
    }
    u128 m = (u128{a.significand} << 64) - (u128{high} << 64 | low);
    if (m == 0) return false;  // an exact zero, signed by the rounding control
    auto upper = static_cast<std::uint64_t>(m >> 64);
    int shift =
        upper != 0 ? __builtin_clzll(upper) : 64 + __builtin_clzll(static_cast<std::uint64_t>(m));
    return round_normal(negative, biased - shift, m << shift, result);
}

inline bool product(Extended a, Extended b, Extended& result) {
    u128 m = u128{a.significand} * b.significand;
    int biased = static_cast<int>(field_of(a) + field_of(b)) - 0x3FFF;
    bool negative = ((a.sign_exponent ^ b.sign_exponent) & 0x8000) != 0;
    if ((m >> 127) != 0) return round_normal(negative, biased + 1, m, result);
    return round_normal(negative, biased, m << 1, result);
}

// The quotient of the significands scaled into [2^63, 2^64) takes a single division, and
// its remainder r against the divisor d decides the rounding: above the tie when r > d - r,
// on it when equal (a quotient of 64-bit significands is never exactly on it, but the test
// costs nothing), exact when r = 0.
inline bool quotient(Extended a, Extended b, Extended& result) {
    std::uint64_t d = b.significand;
    bool at_least_one = a.significand >= d;
    u128 n = u128{a.significand} << (at_least_one ? 63 : 64);
    auto q = static_cast<std::uint64_t>(n / d);
    auto r = static_cast<std::uint64_t>(n - u128{q} * d);
    int biased = static_cast<int>(field_of(a)) - static_cast<int>(field_of(b)) + 0x3FFF -
                 (at_least_one ? 0 : 1);
    bool inexact_result = r != 0;
    if (inexact_result && (r > d - r || (r == d - r && (q & 1) != 0)) && ++q == 0) {
        q = std::uint64_t{1} << 63;
        ++biased;
    }
    if (biased < 1 || biased > 0x7FFE) return false;
    if (inexact_result) inexact();
    bool negative = ((a.sign_exponent ^ b.sign_exponent) & 0x8000) != 0;
    result = Extended::from_parts(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), q);
    return true;
}

// A normal significand s times ten, rounded to nearest-even at 64 bits: s x 10 lies in
// [5, 10) x 2^64, so its top 64 bits are kept and the 3 or 4 below them rounded (up where
// they and the kept bit's parity pass the half). `places` is how far the exponent goes up,
// `inexact` whether bits were dropped.
struct TimesTen {
    std::uint64_t kept;
    unsigned places;
    bool inexact;
};

inline TimesTen times_ten(std::uint64_t s) {
    unsigned __int128 p = static_cast<unsigned __int128>(s) * 10;
    auto high = static_cast<std::uint64_t>(p >> 64);
    auto low = static_cast<std::uint64_t>(p);
    if (high >= 8) {
        std::uint64_t kept = high << 60 | low >> 4;
        kept += ((low & 15) + (kept & 1) + 7) >> 4;  // at most 10 x 2^60: no carry out
        return {kept, 4, (low & 15) != 0};
    }
    std::uint64_t kept = high << 61 | low >> 3;
    std::uint64_t up = ((low & 7) + (kept & 1) + 3) >> 3;
    if (kept + up == 0) return {std::uint64_t{1} << 63, 4, true};  // all ones rounded up: 2^64
    return {kept + up, 3, (low & 7) != 0};
}

}  // namespace fast

}  // namespace calc::soft
