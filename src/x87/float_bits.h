// Bit-level views of doubles and extended reals. The math functions test their arguments
// by bit patterns, never by floating comparisons, and build their extended constants from
// the exact patterns so that nothing is rounded on the way in.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "x87/extended.h"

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
struct ExtendedParts {
    std::uint16_t sign_exponent;
    std::uint64_t significand;
};

// Both units keep the format in this memory layout.
inline Extended extended(std::uint16_t sign_exponent, std::uint64_t significand) {
    unsigned char raw[sizeof(Extended)] = {};
    std::memcpy(raw, &significand, sizeof significand);
    std::memcpy(raw + sizeof significand, &sign_exponent, sizeof sign_exponent);
    Extended x;
    std::memcpy(&x, raw, sizeof x);
    return x;
}

inline ExtendedParts extended_of(Extended x) {
    unsigned char raw[sizeof(Extended)];
    std::memcpy(raw, &x, sizeof x);
    ExtendedParts e;
    std::memcpy(&e.significand, raw, sizeof e.significand);
    std::memcpy(&e.sign_exponent, raw + sizeof e.significand, sizeof e.sign_exponent);
    return e;
}

}  // namespace calc::bits
