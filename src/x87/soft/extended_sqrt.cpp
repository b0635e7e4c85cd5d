// fsqrt: the 64-bit integer root of a 128-bit radicand, and the remainder for the rounding.
#include "x87/soft/soft_float.h"

namespace calc::soft {
namespace {

// The integer square root of n by one digit per step; the remainder n - root^2 stays below
// 2 x root + 1, so it fits 65 bits.
void integer_root(u128 n, std::uint64_t& root, u128& remainder) {
    u128 r = 0;
    u128 rest = n;
    u128 bit = u128{1} << 126;
    while (bit != 0) {
        if (rest >= r + bit) {
            rest -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    root = static_cast<std::uint64_t>(r);
    remainder = rest;
}

}  // namespace
}  // namespace calc::soft

namespace calc::unit {

Extended square_root(Extended x) {
    using namespace soft;
    Kind k = kind_of(x);
    if (k == Kind::unsupported) return invalid_operation();
    if (is_nan(k)) return quiet(x);
    if (k == Kind::zero) return x;  // the sign stays
    if (sign_of(x)) return invalid_operation();
    if (k == Kind::infinity) return x;
    if (is_denormal(x)) raise(denormal);
    Unpacked u = unpack(x);
    // The radicand s x 2^j with j of the parity that leaves an even exponent beside it,
    // between 2^126 and 2^128: its root has exactly 64 bits.
    auto s = static_cast<std::uint64_t>(u.m >> 64);
    int j = (u.e & 1) == 0 ? 63 : 64;
    std::uint64_t root;
    u128 remainder;
    integer_root(u128{s} << j, root, remainder);
    // The root lies above root + 1/2 exactly when the remainder exceeds root; it is never
    // on the half.
    std::uint64_t below = remainder == 0 ? 0 : remainder > root ? 0xC000000000000000 : 1;
    std::int32_t e = (u.e - 63 - j) / 2 + 63;
    return round_to_extended(Unpacked{false, e, u128{root} << 64 | below});
}

}  // namespace calc::unit
