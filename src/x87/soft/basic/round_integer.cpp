// frndint and fistp: a value rounded to an integer under the rounding control.
#include "x87/soft/basic/general.h"
#include "x87/soft/core/format.h"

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
    std::uint16_t saved = control_word();
    load_control_word(static_cast<std::uint16_t>(saved | x87::round_toward_zero));
    Result r = operation(x);
    load_control_word(saved);
    return r;
}

}  // namespace

std::int32_t truncate_to_int_general(Extended x) {
    return chopped<std::int32_t, store_int32>(x);
}

Extended truncate_general(Extended x) {
    return chopped<Extended, round_integral>(x);
}

}  // namespace calc::soft
