// fsqrt: the 64-bit integer root of a 128-bit radicand, and the remainder for the rounding.
#include "x87/soft/core/format.h"

namespace calc::soft {
namespace {

// floor(sqrt(n)) for n in [2^62, 2^64). From any guess x, the Newton step
// floor((x + floor(n / x)) / 2) lands on or above the floor of the root, and from above each
// step falls until it reaches it; then the next one stops. The guess is the tangent of the
// root at n = 2^63 (within 6% of it on the range), so four or five steps do.
std::uint64_t root_of_high(std::uint64_t n) {
    // sqrt(2^63) (1 + t/2) at n = 2^63 (1 + t): 3037000500 x (1/2 + n / 2^64), as
    // 3037000500 x (2^62 + n/2) / 2^63 so that the sum fits 64 bits.
    constexpr std::uint64_t root_of_2_63 = 3037000500;  // floor(2^31.5) + 1
    std::uint64_t x = static_cast<std::uint64_t>(
                          (u128{root_of_2_63} * ((std::uint64_t{1} << 62) + (n >> 1))) >> 63) +
                      1;
    x = (x + n / x) >> 1;
    for (;;) {
        std::uint64_t y = (x + n / x) >> 1;
        if (y >= x) return x;
        x = y;
    }
}

// The integer square root of n in [2^126, 2^128) and the remainder n - root^2, which stays
// below 2 x root + 1, so it fits 65 bits.
void integer_root(u128 n, std::uint64_t& root, u128& remainder) {
    auto high = static_cast<std::uint64_t>(n >> 64);
    auto low = static_cast<std::uint64_t>(n);
    // r = r0 x 2^32 lies within 2^32 below sqrt(n); one Newton step from it,
    // r + (n - r^2) / 2r, overshoots by less than one, and the truncations below lose at
    // most two more.
    std::uint64_t r0 = root_of_high(high);
    std::uint64_t excess = (high - r0 * r0) << 31 | low >> 33;  // (n - r^2) / 2^33 < 2^64
    u128 r = (u128{r0} << 32) + excess / r0;
    // The root lies below 2^64; the exact remainder settles the last units.
    if (r >> 64 != 0) r = ~std::uint64_t{0};
    while (r * r > n) --r;
    u128 rest = n - r * r;
    while (rest > 2 * r) {
        rest -= 2 * r + 1;
        ++r;
    }
    root = static_cast<std::uint64_t>(r);
    remainder = rest;
}

}  // namespace

Extended square_root(Extended x) {
    Kind k = kind_of(x);
    Extended special;
    if (unsupported_or_nan(x, k, special)) return special;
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

}  // namespace calc::soft
