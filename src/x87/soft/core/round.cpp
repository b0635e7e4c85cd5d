// Rounding an exact result into the extended format, as every arithmetic operation ends.
#include "x87/soft/core/format.h"

namespace calc::soft {

Rounded round_to_bits(const Unpacked& value, int bits, std::int32_t emin) {
    std::int32_t e = value.e;
    std::int32_t drop = 128 - bits;
    bool tiny = e < emin;
    if (tiny) {
        std::int64_t extra = std::int64_t{emin} - e;
        drop = static_cast<std::int32_t>(extra > 200 ? 200 + drop : extra + drop);
        e = emin;
    }
    std::uint64_t kept;
    bool half;
    bool rest;
    if (drop >= 129) {
        kept = 0;
        half = false;
        rest = value.m != 0;
    } else if (drop == 128) {
        kept = 0;
        half = (value.m >> 127) != 0;
        rest = (value.m << 1) != 0;
    } else {
        kept = static_cast<std::uint64_t>(value.m >> drop);
        half = ((value.m >> (drop - 1)) & 1) != 0;
        rest = drop > 1 && (value.m << (129 - drop)) != 0;
    }
    bool inexact = half || rest;
    if (rounds_up(value.negative, (kept & 1) != 0, half, rest)) {
        ++kept;
        if (bits < 64 ? kept == std::uint64_t{1} << bits : kept == 0) {
            kept = std::uint64_t{1} << (bits - 1);
            ++e;
        }
    }
    return Rounded{kept, e, inexact, tiny};
}

bool tiny_after_rounding(const Unpacked& value, int bits, std::int32_t emin) {
    // Only a value in the binade just below the smallest normal can round up to it.
    if (value.e != emin - 1) return value.e < emin;
    return round_to_bits(value, bits, INT32_MIN / 2).e < emin;
}

bool overflow_gives_infinity(bool negative) {
    switch (rounding_control()) {
        case Rounding::nearest:
            return true;
        case Rounding::down:
            return negative;
        case Rounding::up:
            return !negative;
        case Rounding::chop:
            return false;
    }
    return true;
}

namespace {

// Every value the common case below does not take: the denormal and tiny results, and the
// overflow.
[[gnu::noinline]] Extended round_out_of_range(const Unpacked& value) {
    Rounded r = round_to_bits(value, 64, -16382);
    unsigned flags = r.inexact ? precision : 0;
    if (r.tiny && (r.inexact || underflow_unmasked()) && tiny_after_rounding(value, 64, -16382))
        flags |= underflow;
    auto sign = static_cast<std::uint16_t>(value.negative ? 0x8000 : 0);
    Extended result;
    if (r.e > 16383) {
        flags |= overflow | precision;
        result = overflow_gives_infinity(value.negative)
                     ? infinity(value.negative)
                     : Extended::from_parts(static_cast<std::uint16_t>(sign | 0x7FFE),
                                            ~std::uint64_t{0});
    } else {
        bool normal = (r.kept >> 63) != 0;
        auto field = static_cast<std::uint16_t>(normal ? r.e + 16383 : 0);
        result = Extended::from_parts(static_cast<std::uint16_t>(sign | field), r.kept);
    }
    if (flags != 0) raise(flags);
    return result;
}

}  // namespace

// The common case first, with no frame of its own: a normal result, rounded within the
// range, whose only flag is the precision flag.
Extended round_to_extended(const Unpacked& value) {
    std::int32_t e = value.e;
    if (e < -16382 || e > 16383) return round_out_of_range(value);
    auto kept = static_cast<std::uint64_t>(value.m >> 64);
    auto below = static_cast<std::uint64_t>(value.m);
    if (below != 0) {
        if (rounds_up(value.negative, (kept & 1) != 0, (below >> 63) != 0, (below << 1) != 0) &&
            ++kept == 0) {
            if (e == 16383) return round_out_of_range(value);
            kept = std::uint64_t{1} << 63;
            ++e;
        }
        raise(precision);
    }
    return Extended::from_parts(
        static_cast<std::uint16_t>((value.negative ? 0x8000 : 0) | (e + 16383)), kept);
}

Extended quiet(Extended nan) {
    if (kind_of(nan) == Kind::signalling_nan) raise(invalid);
    nan.significand |= std::uint64_t{1} << 62;
    return nan;
}

Extended propagate(Extended a, Extended b) {
    Kind ka = kind_of(a);
    Kind kb = kind_of(b);
    if (ka == Kind::signalling_nan || kb == Kind::signalling_nan) raise(invalid);
    constexpr std::uint64_t quiet_bit = std::uint64_t{1} << 62;
    a.significand |= quiet_bit;
    b.significand |= quiet_bit;
    // A NaN beside a number, or a quiet NaN beside a signalling one: that NaN.
    if (!is_nan(kb) || (ka == Kind::quiet_nan && kb == Kind::signalling_nan)) return a;
    if (!is_nan(ka) || (kb == Kind::quiet_nan && ka == Kind::signalling_nan)) return b;
    // Two of a kind: the larger significand, the positive of equal ones.
    if (a.significand != b.significand) return a.significand > b.significand ? a : b;
    return sign_of(a) ? b : a;
}

Extended invalid_operation() {
    raise(invalid);
    return default_nan;
}

}  // namespace calc::soft
