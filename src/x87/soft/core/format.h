// Inside the software unit: operands taken apart, and exact results rounded into a format.
#pragma once

#include <bit>
#include <cstdint>

#include "x87/soft/core/state.h"
#include "x87/soft/core/value.h"

namespace calc::soft {

using u128 = unsigned __int128;

enum class Kind { zero, finite, infinity, quiet_nan, signalling_nan, unsupported };

// A finite non-zero value as m x 2^(e - 127) with bit 127 of m set: e is the exponent of the
// highest bit.
struct Unpacked {
    bool negative;
    std::int32_t e;
    u128 m;
};

inline bool sign_of(Extended x) {
    return (x.sign_exponent & 0x8000) != 0;
}
inline unsigned field_of(Extended x) {
    return x.sign_exponent & 0x7FFFu;
}

// The operand kinds and the rounding test sit on every operation's common path, so they are
// inlined even where the caller is compiled for size. Not in WebAssembly: there the module's
// size is what the page pays for (these two inlined everywhere cost it 4 KB), and its speed
// is far beyond what typing needs.
#if defined(__wasm__)
#define CALC_SOFT_ALWAYS_INLINE inline
#else
#define CALC_SOFT_ALWAYS_INLINE [[gnu::always_inline]] inline
#endif

// Always inlined: the callers test its answer at once, and the call would cost more.
CALC_SOFT_ALWAYS_INLINE Kind kind_of(Extended x) {
    unsigned field = field_of(x);
    bool integer_bit = (x.significand >> 63) != 0;
    if (field == 0x7FFF) {
        if (!integer_bit) return Kind::unsupported;  // pseudo-infinity, pseudo-NaN
        if ((x.significand << 1) == 0) return Kind::infinity;
        return ((x.significand >> 62) & 1) != 0 ? Kind::quiet_nan : Kind::signalling_nan;
    }
    if (field == 0) return x.significand == 0 ? Kind::zero : Kind::finite;
    return integer_bit ? Kind::finite : Kind::unsupported;  // unnormals
}

inline bool is_nan(Kind k) {
    return k == Kind::quiet_nan || k == Kind::signalling_nan;
}

// A normal value: exponent field 1 to 0x7FFE, integer bit set.
inline bool is_normal(Extended x) {
    return static_cast<unsigned>(field_of(x) - 1) < 0x7FFE && (x.significand >> 63) != 0;
}

inline bool is_zero(Extended x) {
    return field_of(x) == 0 && x.significand == 0;
}

// A denormal operand (exponent field 0, significand not zero), pseudo-denormals included.
inline bool is_denormal(Extended x) {
    return field_of(x) == 0 && x.significand != 0;
}

inline Unpacked unpack(Extended x) {
    std::int32_t e = field_of(x) == 0 ? -16382 : static_cast<std::int32_t>(field_of(x)) - 16383;
    int shift = std::countl_zero(x.significand);
    return Unpacked{sign_of(x), e - shift, u128{x.significand << shift} << 64};
}

// m (not zero) shifted until bit 127 is set, e following it.
inline Unpacked normalized(bool negative, std::int32_t e, u128 m) {
    auto high = static_cast<std::uint64_t>(m >> 64);
    int shift =
        high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
    return Unpacked{negative, e - shift, m << shift};
}

// m shifted right by n, the bits shifted out kept as a sticky lowest bit.
inline u128 shift_right_sticky(u128 m, std::int32_t n) {
    if (n <= 0) return m;
    if (n >= 128) return m != 0 ? 1 : 0;
    u128 lost = m & ((u128{1} << n) - 1);
    return (m >> n) | (lost != 0 ? 1 : 0);
}

inline constexpr Extended default_nan = Extended::from_parts(0xFFFF, 0xC000000000000000);

inline Extended infinity(bool negative) {
    return Extended::from_parts(negative ? 0xFFFF : 0x7FFF, std::uint64_t{1} << 63);
}
inline Extended zero(bool negative) {
    return Extended::from_parts(negative ? 0x8000 : 0, 0);
}

// Whether kept bits go up by one under the rounding control, given the bits dropped: `half`
// says whether the first dropped bit is set, `rest` whether any after it is. Always inlined:
// the call would cost more than the test, also where the caller is compiled for size.
CALC_SOFT_ALWAYS_INLINE bool rounds_up(bool negative, bool odd, bool half, bool rest) {
    switch (rounding_control()) {
        case Rounding::nearest:
            return half && (rest || odd);
        case Rounding::down:
            return negative && (half || rest);
        case Rounding::up:
            return !negative && (half || rest);
        case Rounding::chop:
            return false;
    }
    return false;
}

// A value rounded to `bits` significant bits with the smallest normal exponent emin: kept
// holds them with the integer bit at bits - 1 (clear for a denormal result, which then
// has the exponent emin). `tiny` says the value lies below 2^emin before rounding (the
// unit's own rule is tiny_after_rounding's); the flags are the caller's.
struct Rounded {
    std::uint64_t kept;
    std::int32_t e;
    bool inexact;
    bool tiny;
};
Rounded round_to_bits(const Unpacked& value, int bits, std::int32_t emin);

// Whether a value is tiny the way the unit detects it: after rounding to `bits` bits with
// the exponent unbounded, below 2^emin. A value just below the smallest normal that rounds
// up to it is not tiny, and raises no underflow.
bool tiny_after_rounding(const Unpacked& value, int bits, std::int32_t emin);

// The masked overflow result: infinity, or the largest finite value where the rounding
// direction points back to zero.
bool overflow_gives_infinity(bool negative);

// The value rounded to 64 bits under the rounding control, in the extended range: with
// tininess detected after rounding, the masked underflow's denormal and the masked
// overflow's infinity (or largest value). Raises the flags it causes.
Extended round_to_extended(const Unpacked& value);

// A NaN operand passed on quiet; a signalling one raises invalid.
Extended quiet(Extended nan);

// The NaN result of two operands at least one of which is a NaN, quiet: invalid for a
// signalling one; a quiet NaN wins over a signalling one, and of two NaNs of a kind the
// larger significand.
Extended propagate(Extended a, Extended b);

// An operand the unit does not support, or an invalid operation: invalid, the default NaN.
Extended invalid_operation();

// The opening of every operation on two operands: an unsupported one makes it invalid, a
// NaN is passed on. True, with the result, when that decides it.
inline bool unsupported_or_nan(Extended a, Extended b, Kind ka, Kind kb, Extended& result) {
    if (ka == Kind::unsupported || kb == Kind::unsupported) {
        result = invalid_operation();
        return true;
    }
    if (is_nan(ka) || is_nan(kb)) {
        result = propagate(a, b);
        return true;
    }
    return false;
}

// The same for one operand, whose NaN comes out quiet.
inline bool unsupported_or_nan(Extended x, Kind k, Extended& result) {
    if (k == Kind::unsupported) {
        result = invalid_operation();
        return true;
    }
    if (is_nan(k)) {
        result = quiet(x);
        return true;
    }
    return false;
}

}  // namespace calc::soft
