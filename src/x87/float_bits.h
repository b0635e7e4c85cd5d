// Bit-level views of doubles and extended reals. The math functions test their arguments
// by bit patterns, never by floating comparisons, and build their extended constants from
// the exact patterns so that nothing is rounded on the way in.
#pragma once

#include <bit>
#include <cstdint>

#include "x87/extended.h"
#include "x87/extended_layout.h"

namespace calc::bits {

inline std::uint64_t of(double d) {
    return std::bit_cast<std::uint64_t>(d);
}

inline double to_double(std::uint64_t pattern) {
    return std::bit_cast<double>(pattern);
}

// H: the sign bit, the 11 exponent bits and the 4 highest fraction bits.
inline std::uint16_t high(double d) {
    return static_cast<std::uint16_t>(of(d) >> 48);
}

// N: the 16 bits after H.
inline std::uint16_t next(double d) {
    return static_cast<std::uint16_t>(of(d) >> 32);
}

// E: the biased exponent.
inline unsigned exponent(double d) {
    return static_cast<unsigned>(of(d) >> 52) & 0x7FF;
}

inline bool sign_set(double d) {
    return (of(d) >> 63) != 0;
}

// ±0: every bit but the sign clear.
inline bool is_zero(double d) {
    return (of(d) << 1) == 0;
}

inline bool is_nan(double d) {
    return exponent(d) == 0x7FF && (of(d) << 12) != 0;
}

inline constexpr std::uint64_t positive_infinity = 0x7FF0000000000000;

// The extended format: 64-bit significand (explicit integer bit), then sign and exponent.
using layout::ExtendedParts;

inline Extended extended(std::uint16_t sign_exponent, std::uint64_t significand) {
    return layout::extended<Extended>(ExtendedParts{sign_exponent, significand});
}

inline ExtendedParts extended_of(Extended x) {
    return layout::parts_of(x);
}

}  // namespace calc::bits
