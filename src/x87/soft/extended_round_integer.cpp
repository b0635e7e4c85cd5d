// frndint and fistp: a value rounded to an integer under the rounding control.
#include "x87/soft/soft_fast.h"
#include "x87/soft/soft_float.h"

namespace calc::soft {
namespace {

struct Integral {
    u128 magnitude;  // the integer, valid while e < 127
    bool inexact;
};

// A finite value below 2^127 rounded to an integer under the rounding control.
Integral to_integral(const Unpacked& u) {
    if (u.e < -1) {
        // Below one half: 0, or 1 where the rounding points away from zero.
        bool up = (rounding_control() == Rounding::down && u.negative) ||
                  (rounding_control() == Rounding::up && !u.negative);
        return Integral{up ? 1u : 0u, true};
    }
    // The integer part is m >> (127 - e): from 65 to 128 bits are dropped.
    int drop = 127 - u.e;
    u128 kept = drop >= 128 ? 0 : u.m >> drop;
    bool half = ((u.m >> (drop - 1)) & 1) != 0;
    bool rest = (u.m << (129 - drop)) != 0;
    if (rounds_up(u.negative, (kept & 1) != 0, half, rest)) ++kept;
    return Integral{kept, half || rest};
}

// frndint under the rounding control.
Extended round_integral(Extended x) {
    Kind k = kind_of(x);
    Extended special;
    if (unsupported_or_nan(x, k, special)) return special;
    if (k != Kind::finite) return x;
    if (is_denormal(x)) raise(denormal);
    Unpacked u = unpack(x);
    if (u.e >= 63) return x;  // no fraction bits
    Integral i = to_integral(u);
    if (i.inexact) raise(precision);
    if (i.magnitude == 0) return zero(u.negative);
    return round_to_extended(normalized(u.negative, 127, i.magnitude));
}

// fistp to a 32-bit integer under the rounding control.
std::int32_t store_int32(Extended x) {
    constexpr std::int32_t indefinite = INT32_MIN;
    Kind k = kind_of(x);
    if (k == Kind::zero) return 0;
    if (k != Kind::finite) {
        raise(invalid);
        return indefinite;
    }
    // No denormal exception here: the store takes the operand as it is.
    Unpacked u = unpack(x);
    if (u.e >= 32) {
        raise(invalid);
        return indefinite;
    }
    Integral i = to_integral(u);
    u128 limit = u.negative ? u128{1} << 31 : (u128{1} << 31) - 1;
    if (i.magnitude > limit) {
        raise(invalid);
        return indefinite;
    }
    if (i.inexact) raise(precision);
    auto magnitude = static_cast<std::int64_t>(i.magnitude);
    return static_cast<std::int32_t>(u.negative ? -magnitude : magnitude);
}

// The rounding control set to chop for the one instruction, as the hardware wrappers do.
template <typename Result, Result (*operation)(Extended)>
Result chopped(Extended x) {
    std::uint16_t saved = unit::control_word();
    unit::load_control_word(static_cast<std::uint16_t>(saved | x87::round_toward_zero));
    Result r = operation(x);
    unit::load_control_word(saved);
    return r;
}

}  // namespace

std::int32_t truncate_to_int_general(Extended x) {
    return chopped<std::int32_t, store_int32>(x);
}

Extended truncate_general(Extended x) {
    return chopped<Extended, round_integral>(x);
}

Extended truncate(Extended x) {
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

std::int32_t truncate_to_int(Extended x) {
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
    if (fast::zero(x)) return 0;  // either sign, exact
    return truncate_to_int_general(x);
}

}  // namespace calc::soft
