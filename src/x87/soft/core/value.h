// The software unit's value type: the 80-bit extended format with the operators C++ code
// computes with, each one of the unit's operations.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

#include "x87/soft/core/operations.h"

namespace calc {

// The 80-bit format in the x87's own memory layout: the 64-bit significand with its explicit
// integer bit, then the sign and the 15-bit biased exponent.
class Extended {
  public:
    std::uint64_t significand = 0;
    std::uint16_t sign_exponent = 0;

    constexpr Extended() = default;

    // A double widened, as the unit's load does: exact, with the denormal exception for a
    // subnormal and the invalid operation for a signalling NaN. Constants of the code are
    // widened at compile time.
    constexpr Extended(double d) : Extended(widen(std::bit_cast<std::uint64_t>(d))) {}

    // An integer loaded: always exact.
    constexpr explicit Extended(std::int32_t n) : Extended(from_integer(n)) {}

    // A copy of a volatile object, as tests keep values from the optimiser. (A template,
    // so never the copy constructor: the type stays trivially copyable.)
    template <typename Same, typename = std::enable_if_t<std::is_same_v<Same, Extended>>>
    Extended(const volatile Same& other)
        : significand(other.significand), sign_exponent(other.sign_exponent) {}

    static constexpr Extended from_parts(std::uint16_t sign_exponent, std::uint64_t significand) {
        Extended x;
        x.sign_exponent = sign_exponent;
        x.significand = significand;
        return x;
    }

    // The conversion C++ code spells as a cast: the store's rounding, flags and traps.
    explicit operator double() const;

    Extended& operator+=(Extended b) { return *this = soft::add(*this, b); }
    Extended& operator-=(Extended b) { return *this = soft::subtract(*this, b); }
    Extended& operator*=(Extended b) { return *this = soft::multiply(*this, b); }
    Extended& operator/=(Extended b) { return *this = soft::divide(*this, b); }

  private:
    friend Extended soft::load_special(std::uint64_t double_bits);

    static constexpr Extended widen(std::uint64_t bits) {
        auto sign = static_cast<std::uint16_t>((bits >> 48) & 0x8000);
        unsigned field = static_cast<unsigned>(bits >> 52) & 0x7FF;
        std::uint64_t fraction = bits & 0xFFFFFFFFFFFFF;
        if (field != 0 && field != 0x7FF) {
            return from_parts(static_cast<std::uint16_t>(sign | (field - 1023 + 16383)),
                              std::uint64_t{1} << 63 | fraction << 11);
        }
        if (field == 0 && fraction == 0) return from_parts(sign, 0);
        if (field == 0x7FF && (fraction == 0 || (fraction >> 51) != 0)) {
            // An infinity or a quiet NaN: no exception.
            return from_parts(static_cast<std::uint16_t>(sign | 0x7FFF),
                              std::uint64_t{1} << 63 | fraction << 11);
        }
        if (std::is_constant_evaluated()) return exact_special(bits);
        return soft::load_special(bits);
    }

    // A subnormal or signalling NaN, as the load leaves it (what it raises is the load's).
    static constexpr Extended exact_special(std::uint64_t bits) {
        auto sign = static_cast<std::uint16_t>((bits >> 48) & 0x8000);
        std::uint64_t fraction = bits & 0xFFFFFFFFFFFFF;
        if (((bits >> 52) & 0x7FF) == 0x7FF) {
            return from_parts(static_cast<std::uint16_t>(sign | 0x7FFF),
                              std::uint64_t{3} << 62 | fraction << 11);
        }
        int shift = std::countl_zero(fraction);
        return from_parts(static_cast<std::uint16_t>(sign | (16383 - 1022 - (shift - 11))),
                          fraction << shift);
    }

    static constexpr Extended from_integer(std::int32_t n) {
        if (n == 0) return Extended{};
        std::uint16_t sign = n < 0 ? 0x8000 : 0;
        std::uint64_t magnitude =
            n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
        int shift = std::countl_zero(magnitude);
        return from_parts(static_cast<std::uint16_t>(sign | (16383 + 63 - shift)),
                          magnitude << shift);
    }
};

inline Extended operator+(Extended a, Extended b) {
    return soft::add(a, b);
}
inline Extended operator-(Extended a, Extended b) {
    return soft::subtract(a, b);
}
inline Extended operator*(Extended a, Extended b) {
    return soft::multiply(a, b);
}
inline Extended operator/(Extended a, Extended b) {
    return soft::divide(a, b);
}

// fchs: the sign bit changed, nothing raised, for every operand.
constexpr Extended operator-(Extended a) {
    return Extended::from_parts(static_cast<std::uint16_t>(a.sign_exponent ^ 0x8000),
                                a.significand);
}

// The comparisons of C++ code, as the compiler emits them for the x87: the ordering ones
// signal (fcomi: any NaN operand is invalid), equality is quiet (fucomi: only a signalling
// NaN is).
inline bool operator<(Extended a, Extended b) {
    return soft::compare(a, b, true) == unit::Order::less;
}
inline bool operator>(Extended a, Extended b) {
    return soft::compare(a, b, true) == unit::Order::greater;
}
inline bool operator<=(Extended a, Extended b) {
    unit::Order r = soft::compare(a, b, true);
    return r == unit::Order::less || r == unit::Order::equal;
}
inline bool operator>=(Extended a, Extended b) {
    unit::Order r = soft::compare(a, b, true);
    return r == unit::Order::greater || r == unit::Order::equal;
}
inline bool operator==(Extended a, Extended b) {
    return soft::compare(a, b, false) == unit::Order::equal;
}
inline bool operator!=(Extended a, Extended b) {
    return !(a == b);
}

inline bool soft::equal_signalling(Extended a, Extended b) {
    return compare_signalling(a, b) == unit::Order::equal;
}

}  // namespace calc
