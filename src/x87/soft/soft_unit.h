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
// The arithmetic, inline below, for the type's operators.
inline Extended add(Extended a, Extended b);
inline Extended subtract(Extended a, Extended b);
inline Extended multiply(Extended a, Extended b);
inline Extended divide(Extended a, Extended b);
// The operations for every operand and rounding control, out of line; the inline ones
// take the common case themselves and hand the rest to these.
Extended add_general(Extended a, Extended b);
Extended subtract_general(Extended a, Extended b);
Extended multiply_general(Extended a, Extended b);
Extended divide_general(Extended a, Extended b);
// fcomi (signalling: every NaN is invalid) or fucomi (only a signalling NaN is).
unit::Order compare_general(Extended a, Extended b, bool signalling);
double round_to_double_general(Extended x);
std::int32_t truncate_to_int_general(Extended x);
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

// The unit's registers that are not the stack. Here, not with the rest of the unit's
// inside, for the inline operations below.
struct UnitState {
    std::uint16_t control;
    std::uint16_t status;
    unit::TrapHandler trap_handler;
};
extern UnitState state;

// An unmasked exception raised: to the trap handler, which is not expected to return.
[[gnu::cold]] void deliver_trap();

// The common case of the arithmetic, inline: both operands normal, rounding to nearest,
// a normal result. Everything else (specials, denormals, the directed roundings, results
// that overflow or come near the denormals, alignments past the significand) goes to the
// general operation, which gives the same for these too.
namespace fast {

using u128 = unsigned __int128;

inline bool normal(Extended x) {
    return static_cast<unsigned>((x.sign_exponent & 0x7FFF) - 1) < 0x7FFE &&
           (x.significand >> 63) != 0;
}

inline bool zero(Extended x) {
    return (x.sign_exponent & 0x7FFF) == 0 && x.significand == 0;
}

inline bool to_nearest() {
    return (state.control & x87::rounding_control) == 0;
}

inline unsigned field(Extended x) {
    return x.sign_exponent & 0x7FFFu;
}

// The precision flag of an inexact result; it traps where it is unmasked.
inline void inexact() {
    state.status = static_cast<std::uint16_t>(state.status | x87::precision_flag);
    if ((state.control & x87::precision_flag) == 0) deliver_trap();
}

// m (bit 127 set) rounded to nearest-even at 64 bits, with the biased exponent of its top
// bit; false where the result would not be normal.
inline bool round_normal(bool negative, int biased, u128 m, Extended& result) {
    auto kept = static_cast<std::uint64_t>(m >> 64);
    auto below = static_cast<std::uint64_t>(m);
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    if (below > half || (below == half && (kept & 1) != 0)) {
        if (++kept == 0) {
            kept = half;
            ++biased;
        }
    }
    if (biased < 1 || biased > 0x7FFE) return false;
    if (below != 0) inexact();
    result =
        Extended::from_parts(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), kept);
    return true;
}

// a + b for normal operands under round to nearest, where their exponents lie within 63
// of each other: the smaller addend aligned without losing a bit, the sum exact in 128
// bits, rounded once.
inline bool sum(Extended a, Extended b, Extended& result) {
    if (field(a) < field(b) || (field(a) == field(b) && a.significand < b.significand)) {
        Extended t = a;
        a = b;
        b = t;
    }
    unsigned d = field(a) - field(b);
    if (d > 63) return false;
    bool negative = (a.sign_exponent & 0x8000) != 0;
    // Both halved, so that a carry fits: the sum is m x 2^(e(a) - 126).
    u128 big = u128{a.significand} << 63;
    u128 small = (u128{b.significand} << 63) >> d;
    int biased = static_cast<int>(field(a));
    u128 m;
    if (((a.sign_exponent ^ b.sign_exponent) & 0x8000) == 0) {
        m = big + small;
        if ((m >> 127) != 0) return round_normal(negative, biased + 1, m, result);
        return round_normal(negative, biased, m << 1, result);
    }
    m = big - small;
    if (m == 0) return false;  // an exact zero, signed by the rounding control
    auto high = static_cast<std::uint64_t>(m >> 64);
    int shift =
        high != 0 ? __builtin_clzll(high) : 64 + __builtin_clzll(static_cast<std::uint64_t>(m));
    return round_normal(negative, biased + 1 - shift, m << shift, result);
}

inline bool product(Extended a, Extended b, Extended& result) {
    u128 m = u128{a.significand} * b.significand;
    int biased = static_cast<int>(field(a) + field(b)) - 0x3FFF;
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
    int biased =
        static_cast<int>(field(a)) - static_cast<int>(field(b)) + 0x3FFF - (at_least_one ? 0 : 1);
    if (r > d - r || (r == d - r && (q & 1) != 0)) {
        if (++q == 0) {
            q = std::uint64_t{1} << 63;
            ++biased;
        }
    }
    if (biased < 1 || biased > 0x7FFE) return false;
    if (r != 0) inexact();
    bool negative = ((a.sign_exponent ^ b.sign_exponent) & 0x8000) != 0;
    result = Extended::from_parts(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), q);
    return true;
}

}  // namespace fast

inline Extended add(Extended a, Extended b) {
    Extended r;
    if (fast::normal(a)) {
        if (fast::zero(b)) return a;
        if (fast::normal(b) && fast::to_nearest() && fast::sum(a, b, r)) return r;
    }
    return add_general(a, b);
}

inline Extended subtract(Extended a, Extended b) {
    Extended r;
    if (fast::normal(a)) {
        if (fast::zero(b)) return a;
        Extended minus_b = Extended::from_parts(
            static_cast<std::uint16_t>(b.sign_exponent ^ 0x8000), b.significand);
        if (fast::normal(b) && fast::to_nearest() && fast::sum(a, minus_b, r)) return r;
    }
    return subtract_general(a, b);
}

inline Extended multiply(Extended a, Extended b) {
    Extended r;
    if (fast::normal(a) && fast::normal(b) && fast::to_nearest() && fast::product(a, b, r))
        return r;
    // Zero times a normal value: the zero, its sign the product's.
    if ((fast::zero(a) && fast::normal(b)) || (fast::normal(a) && fast::zero(b)))
        return Extended::from_parts(
            static_cast<std::uint16_t>((a.sign_exponent ^ b.sign_exponent) & 0x8000), 0);
    return multiply_general(a, b);
}

inline Extended divide(Extended a, Extended b) {
    Extended r;
    if (fast::normal(a) && fast::normal(b) && fast::to_nearest() && fast::quotient(a, b, r))
        return r;
    return divide_general(a, b);
}

// The order of two values; both normal, it is read off the bits (no flag to raise).
inline unit::Order compare(Extended a, Extended b, bool signalling) {
    if (!fast::normal(a) || !fast::normal(b)) return compare_general(a, b, signalling);
    bool na = (a.sign_exponent & 0x8000) != 0;
    bool nb = (b.sign_exponent & 0x8000) != 0;
    if (na != nb) return na ? unit::Order::less : unit::Order::greater;
    if (a.sign_exponent == b.sign_exponent && a.significand == b.significand)
        return unit::Order::equal;
    bool magnitude_below = fast::field(a) != fast::field(b) ? fast::field(a) < fast::field(b)
                                                            : a.significand < b.significand;
    return magnitude_below != na ? unit::Order::less : unit::Order::greater;
}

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

// The software unit never raises SIGFPE itself, so no signal carries its words.
inline bool interrupted_words(const void*, std::uint16_t&, std::uint16_t&) {
    return false;
}

std::uint16_t control_word();
void load_control_word(std::uint16_t cw);
std::uint16_t status_word();
void init();
void clear_exceptions();
// Every operation has delivered its trap already.
inline void wait() {}

// fst to a double; a normal value within the double's normal range under round to
// nearest is rounded here, the rest by the general store.
inline double round_to_double(Extended x) {
    unsigned field = fast::field(x);
    if (field - 0x3C01u < 0x43FEu - 0x3C01u + 1 && (x.significand >> 63) != 0 &&
        fast::to_nearest()) {
        std::uint64_t kept = x.significand >> 11;
        std::uint64_t below = x.significand & 0x7FF;
        if (below > 0x400 || (below == 0x400 && (kept & 1) != 0)) ++kept;
        // A carry out of the 53 bits leaves kept = 2^53, which moves into the exponent.
        std::uint64_t bits = (std::uint64_t{field - 0x3C01u} << 52) + kept;
        if ((bits >> 52) < 0x7FF) {
            if (below != 0) fast::inexact();
            if ((x.sign_exponent & 0x8000) != 0) bits |= std::uint64_t{1} << 63;
            return std::bit_cast<double>(bits);
        }
    }
    return round_to_double_general(x);
}
Extended load_double(double d);
unit::Order compare_signalling(Extended a, Extended b);
inline bool equal_signalling(Extended a, Extended b) {
    return compare_signalling(a, b) == unit::Order::equal;
}

Extended truncate_general(Extended x);
// frndint under chop: a normal value's fraction bits cleared here, the rest by the general
// rounding.
inline Extended truncate(Extended x) {
    unsigned field = fast::field(x);
    if (field - 1 >= 0x7FFE || (x.significand >> 63) == 0) return truncate_general(x);
    if (field >= 0x3FFF + 63) return x;  // no fraction bits
    std::uint16_t sign = x.sign_exponent & 0x8000;
    if (field < 0x3FFF) {
        fast::inexact();
        return Extended::from_parts(sign, 0);
    }
    std::uint64_t fraction = ~std::uint64_t{0} >> (field - 0x3FFF + 1);
    if ((x.significand & fraction) != 0) fast::inexact();
    return Extended::from_parts(x.sign_exponent, x.significand & ~fraction);
}
// fistp under chop: a normal value below 2^31 here, the rest (the bounds, zeros and
// denormals, the invalid ones) by the general conversion.
inline std::int32_t truncate_to_int(Extended x) {
    unsigned field = fast::field(x);
    if (field - 1 < 0x3FFE + 31 && (x.significand >> 63) != 0) {
        bool exact;
        std::uint64_t magnitude;
        if (field < 0x3FFF) {
            magnitude = 0;
            exact = false;
        } else {
            unsigned e = field - 0x3FFF;  // 0 to 30
            magnitude = x.significand >> (63 - e);
            exact = (x.significand << (e + 1)) == 0;
        }
        if (!exact) fast::inexact();
        auto n = static_cast<std::int32_t>(magnitude);
        return (x.sign_exponent & 0x8000) != 0 ? -n : n;
    }
    return truncate_to_int_general(x);
}

Extended square_root(Extended x);
Extended scale_general(Extended x, Extended n);
// fscale: a normal x by a normal power below 2^14 whose result stays normal here (exact,
// nothing raised), the rest by the general scaling.
inline Extended scale(Extended x, Extended n) {
    unsigned fx = fast::field(x);
    unsigned fn = fast::field(n);
    if (fast::normal(x) && fast::normal(n) && fn < 0x3FFF + 14) {
        int power = fn < 0x3FFF ? 0 : static_cast<int>(n.significand >> (63 - (fn - 0x3FFF)));
        if ((n.sign_exponent & 0x8000) != 0) power = -power;
        int biased = static_cast<int>(fx) + power;
        if (biased >= 1 && biased <= 0x7FFE) {
            return Extended::from_parts(
                static_cast<std::uint16_t>((x.sign_exponent & 0x8000) | biased), x.significand);
        }
    }
    return scale_general(x, n);
}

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

using soft::clear_exceptions;
using soft::control_word;
using soft::init;
using soft::interrupted_words;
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
