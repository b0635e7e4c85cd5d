// Fixed-point arithmetic of the transcendental operations, and the rounding test that tells
// whether an approximation with a known error bound settles the correctly rounded result
// (Ziv's strategy: a 128-bit fast path, a 256-bit wide path for what it cannot decide).
#pragma once

#include <bit>
#include <cstdint>

#include "x87/soft/core/format.h"

namespace calc::soft {

inline u128 high_half(u128 x) {
    return x >> 64;
}
inline u128 low_half(u128 x) {
    return static_cast<std::uint64_t>(x);
}

// floor(a * b / 2^128): the product of two 128-bit fractions, truncated (at most one unit
// of the last place below the exact product). Always inlined: four multiplications cost
// less than a call, also where the caller is compiled for size.
[[gnu::always_inline]] inline u128 multiply_high(u128 a, u128 b) {
    u128 ll = low_half(a) * low_half(b);
    u128 lh = low_half(a) * high_half(b);
    u128 hl = high_half(a) * low_half(b);
    u128 hh = high_half(a) * high_half(b);
    u128 middle = high_half(ll) + low_half(lh) + low_half(hl);
    return hh + high_half(lh) + high_half(hl) + high_half(middle);
}

// A 256-bit unsigned number, its high half first.
struct U256 {
    u128 high;
    u128 low;
};

inline bool operator==(const U256& a, const U256& b) {
    return a.high == b.high && a.low == b.low;
}
inline bool operator!=(const U256& a, const U256& b) {
    return !(a == b);
}

inline bool operator<(const U256& a, const U256& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
}

inline U256 operator+(const U256& a, const U256& b) {
    u128 low = a.low + b.low;
    return U256{a.high + b.high + (low < a.low ? 1 : 0), low};
}
inline U256 operator-(const U256& a, const U256& b) {
    return U256{a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
}

// Shifts by 0 to 255 bits.
inline U256 shift_right(const U256& a, int n) {
    if (n == 0) return a;
    if (n >= 128) return U256{0, a.high >> (n - 128)};
    return U256{a.high >> n, (a.low >> n) | (a.high << (128 - n))};
}
inline U256 shift_left(const U256& a, int n) {
    if (n == 0) return a;
    if (n >= 128) return U256{a.low << (n - 128), 0};
    return U256{(a.high << n) | (a.low >> (128 - n)), a.low << n};
}

// The zeros above the highest set bit: 128 for a 128-bit 0, 256 for a 256-bit one.
inline int leading_zeros(u128 a) {
    auto top = static_cast<std::uint64_t>(a >> 64);
    return top != 0 ? std::countl_zero(top) : 64 + std::countl_zero(static_cast<std::uint64_t>(a));
}
inline int leading_zeros(const U256& a) {
    return a.high != 0 ? leading_zeros(a.high) : 128 + leading_zeros(a.low);
}

// m (its high half not zero) shifted until bit 255 is set, and by how much.
inline U256 normalized_wide(const U256& m, int& shift) {
    shift = leading_zeros(m.high);
    return shift_left(m, shift);
}

// A table entry of four 64-bit words, the most significant first: its leading 128 bits
// (below it by less than one unit of their last bit), or all 256.
inline u128 high_words(const std::uint64_t* w) {
    return u128{w[0]} << 64 | w[1];
}
inline U256 all_words(const std::uint64_t* w) {
    return U256{u128{w[0]} << 64 | w[1], u128{w[2]} << 64 | w[3]};
}

// The exact 256-bit product of two 128-bit numbers.
inline U256 multiply_full(u128 a, u128 b) {
    u128 ll = low_half(a) * low_half(b);
    u128 lh = low_half(a) * high_half(b);
    u128 hl = high_half(a) * low_half(b);
    u128 hh = high_half(a) * high_half(b);
    u128 middle = high_half(ll) + low_half(lh) + low_half(hl);
    return U256{hh + high_half(lh) + high_half(hl) + high_half(middle),
                (middle << 64) | low_half(ll)};
}

// floor(a * b / 2^256): the product of two 256-bit fractions, truncated (at most three units
// of the last place below the exact product: the lowest partial product is left out and
// two truncations are added).
inline U256 multiply_high(const U256& a, const U256& b) {
    U256 hh = multiply_full(a.high, b.high);
    U256 hl = multiply_full(a.high, b.low);
    U256 lh = multiply_full(a.low, b.high);
    U256 cross = U256{0, hl.high} + U256{0, lh.high};
    return hh + cross;
}

// The rounding test. An approximation m x 2^(e - 127) (bit 127 of m set; for the 256-bit
// form m x 2^(e - 255), bit 255 set) whose true value lies strictly within `error` units of
// m's lowest bit (error >= 1) settles the rounding when no value in that open interval is
// representable at 64 bits or lies halfway between two such values. Tested on the 64-bit
// grid, the finest any result uses, it holds for every rounding mode and for the coarser
// grid of denormal results, and it tells the inexact flag and the tininess after rounding
// too. Then the result is m's own rounding, with the flags round_to_extended raises: the
// function answers true with it in `result`. When it answers false nothing is raised and
// the approximation must be made closer.
inline bool round_if_decided(bool negative, std::int32_t e, u128 m, u128 error, Extended& result) {
    // An interval that reaches past a power of two holds that representable value.
    if (m - (u128{1} << 127) < error || ~m < error) return false;
    u128 lo = m - error;
    u128 hi = m + error;
    if (((hi - 1) >> 63) != (lo >> 63)) return false;
    result = round_to_extended(Unpacked{negative, e, m});
    return true;
}

// m x 2^(e - 255) (bit 255 set) as the rounding sees it: the high half, and below it a
// sticky bit for everything the low half holds.
inline Unpacked sticky_unpacked(bool negative, std::int32_t e, const U256& m) {
    return Unpacked{negative, e, m.high | (m.low != 0 ? 1 : 0)};
}

inline bool round_if_decided(bool negative, std::int32_t e, const U256& m, u128 error,
                             Extended& result) {
    const U256 top{u128{1} << 127, 0};
    const U256 err{0, error};
    const U256 ones{~u128{0}, ~u128{0}};
    if (m - top < err || ones - m < err) return false;
    U256 lo = m - err;
    U256 hi = m + err - U256{0, 1};
    if (shift_right(hi, 191) != shift_right(lo, 191)) return false;
    result = round_to_extended(sticky_unpacked(negative, e, m));
    return true;
}

// A path's approximation m x 2^(e - 127), or m x 2^(e - 255) for the wide form, of a
// result whose true value lies strictly within `error` units of m's lowest bit, as the path
// hands it to the rounding test (and the tests check its bound).
struct Approximation {
    bool negative;
    std::int32_t e;
    u128 m;
    u128 error;
};
struct WideApproximation {
    bool negative;
    std::int32_t e;
    U256 m;
    u128 error;
};

}  // namespace calc::soft
