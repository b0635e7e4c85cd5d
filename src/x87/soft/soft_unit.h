// The software twin of the x87 unit, for processors without one: the same extended format,
// the same operations, the same exception flags, control word and trap mask.
//
// Where the hardware raises an unmasked exception and delivers it at the next waiting
// instruction, the twin checks its flags at the end of every operation and hands the first
// unmasked exception at once to the trap handler registered with it. The program's waits
// stand before every side effect, so the first fault is the same, at the same point.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

#include "x87/fp_constants.h"
#include "x87/trap_handler.h"

namespace calc {

class Extended;

namespace unit {
enum class Order { less, equal, greater, unordered };
}  // namespace unit

namespace soft {
Extended load_special(std::uint64_t double_bits);
// The arithmetic of the type's operators. Each takes the common case (normal operands,
// rounding to nearest, a normal result) in a few dozen instructions, out of line: a call
// costs little beside it, and copies at every use would make most of the program's code.
Extended add(Extended a, Extended b);
Extended subtract(Extended a, Extended b);
Extended multiply(Extended a, Extended b);
Extended divide(Extended a, Extended b);
// The operations for every operand and rounding control; the ones above take the common
// case themselves and hand the rest to these. Never inlined into them: the short path
// would pay for the general one's registers and frame on every call.
[[gnu::noinline]] Extended add_general(Extended a, Extended b);
[[gnu::noinline]] Extended subtract_general(Extended a, Extended b);
[[gnu::noinline]] Extended multiply_general(Extended a, Extended b);
[[gnu::noinline]] Extended divide_general(Extended a, Extended b);
// fcomi (signalling: every NaN is invalid) or fucomi (only a signalling NaN is).
[[gnu::noinline]] unit::Order compare_general(Extended a, Extended b, bool signalling);
[[gnu::noinline]] double round_to_double_general(Extended x);
[[gnu::noinline]] std::int32_t truncate_to_int_general(Extended x);
}  // namespace soft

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

namespace soft {

// The unit's registers that are not the stack.
struct UnitState {
    std::uint16_t control;
    std::uint16_t status;
    unit::TrapHandler trap_handler;
};
extern UnitState state;

// An unmasked exception raised: to the trap handler, which is not expected to return.
[[gnu::cold]] void deliver_trap();

// The order of two values; normal or zero, it is read off the bits (no flag to raise).
unit::Order compare(Extended a, Extended b, bool signalling);

}  // namespace soft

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

// The unit's other operations, all in this namespace like the arithmetic above; the layers
// above reach them as unit:: through the names below.
namespace soft {

void set_trap_handler(unit::TrapHandler handler);

std::uint16_t control_word();
void load_control_word(std::uint16_t cw);
std::uint16_t status_word();
void init();
void clear_exceptions();
// Every operation has delivered its trap already.
inline void wait() {}

// fst to a double; a normal value within the double's normal range under round to
// nearest takes a short path, the rest the general store.
double round_to_double(Extended x);
Extended load_double(double d);
unit::Order compare_signalling(Extended a, Extended b);
inline bool equal_signalling(Extended a, Extended b) {
    return compare_signalling(a, b) == unit::Order::equal;
}

[[gnu::noinline]] Extended truncate_general(Extended x);
// frndint under chop: a normal value's fraction bits cleared on a short path, the rest by
// the general rounding.
Extended truncate(Extended x);
// fistp under chop: a zero or a normal value below 2^31 on a short path, the rest (the
// bounds, denormals, the invalid ones) by the general conversion.
std::int32_t truncate_to_int(Extended x);

Extended square_root(Extended x);
[[gnu::noinline]] Extended scale_general(Extended x, Extended n);
// fscale: a normal x by a normal power below 2^14 whose result stays normal on a short
// path (exact, nothing raised), the rest by the general scaling.
Extended scale(Extended x, Extended n);

Extended pi();
Extended ln_2();
Extended log2_e();

// The transcendental instructions, each defined by its own file.
Extended sine(Extended x);
Extended cosine(Extended x);
Extended partial_arctangent(Extended y, Extended x);
Extended y_log2_x(Extended y, Extended x);
Extended y_log2_1p_x(Extended y, Extended x);
Extended exp2_minus_1(Extended x);

}  // namespace soft

namespace unit {
// The number writer's digit step: m truncated to an integer, and m left as its fraction
// times ten, with the flags and traps of the three operations (truncate_to_int, subtract,
// multiply) in their order. One operation here, because the three would take apart and
// put together the same value in turn for every digit.
std::int32_t digit_step(Extended& m);
}  // namespace unit

namespace unit {

using soft::clear_exceptions;
using soft::control_word;
using soft::init;
using soft::load_control_word;
using soft::set_trap_handler;
using soft::status_word;
using soft::wait;

using soft::compare_signalling;
using soft::equal_signalling;
using soft::load_double;
using soft::round_to_double;
using soft::truncate;
using soft::truncate_to_int;

using soft::scale;
using soft::square_root;

using soft::ln_2;
using soft::log2_e;
using soft::pi;

using soft::cosine;
using soft::exp2_minus_1;
using soft::partial_arctangent;
using soft::sine;
using soft::y_log2_1p_x;
using soft::y_log2_x;

}  // namespace unit
}  // namespace calc
