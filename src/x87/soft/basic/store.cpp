// fstp to a double: rounded to 53 bits in the double's range, tininess after rounding, the
// masked underflow's subnormal or zero, the overflow that traps.
#include <bit>
#include <cstdint>

#include "x87/soft/basic/general.h"
#include "x87/soft/core/format.h"

namespace calc::soft {
namespace {

constexpr std::uint64_t double_sign = std::uint64_t{1} << 63;
constexpr std::uint64_t double_infinity = 0x7FF0000000000000;
constexpr std::uint64_t double_largest = 0x7FEFFFFFFFFFFFFF;

// `kept` carries its leading bit at bit 52, and that bit is masked off when the fields are joined:
// 1.0 has e = 0 and kept = 2^52, giving field 1023 and 0x3FF0000000000000.
std::uint64_t finite_to_double(Extended x) {
    Unpacked u = unpack(x);
    std::uint64_t sign = u.negative ? double_sign : 0;
    Rounded r = round_to_bits(u, 53, -1022);
    unsigned flags = r.inexact ? precision : 0;
    // An exact tiny result counts as underflow only while that exception is unmasked; masked, it
    // must be inexact too.
    if (r.tiny && (r.inexact || underflow_unmasked()) && tiny_after_rounding(u, 53, -1022))
        flags |= underflow;
    std::uint64_t result;
    // Beyond 1023 the field would reach 2047, which encodes infinities and NaNs.
    if (r.e > 1023) {
        flags |= overflow | precision;
        result = sign | (overflow_gives_infinity(u.negative) ? double_infinity : double_largest);
    } else {
        // With bit 52 clear the value is subnormal or zero, so the field must be 0 whatever r.e
        // says.
        bool normal = (r.kept >> 52) != 0;
        std::uint64_t field = normal ? static_cast<std::uint64_t>(r.e + 1023) : 0;
        result = sign | field << 52 | (r.kept & 0xFFFFFFFFFFFFF);
    }
    if (flags != 0) raise(flags);
    return result;
}

std::uint64_t to_double_bits(Extended x) {
    std::uint64_t sign = sign_of(x) ? double_sign : 0;
    switch (kind_of(x)) {
        case Kind::zero:
            return sign;
        case Kind::infinity:
            return sign | double_infinity;
        case Kind::finite:
            return finite_to_double(x);
        case Kind::quiet_nan:
        case Kind::signalling_nan: {
            Extended q = quiet(x);
            // The left shift drops the integer bit, then 52 fraction bits stay and the lowest 11
            // are lost. Quieting first keeps the fraction from becoming zero, which would read as
            // infinity.
            return sign | double_infinity | ((q.significand << 1) >> 12);
        }
        case Kind::unsupported:
            break;
    }
    raise(invalid);
    return 0xFFF8000000000000;
}

}  // namespace
}  // namespace calc::soft

namespace calc {

Extended::operator double() const {
    return soft::round_to_double(*this);
}

namespace soft {

double round_to_double_general(Extended x) {
    return std::bit_cast<double>(to_double_bits(x));
}

}  // namespace soft
}  // namespace calc
