// The logarithm's argument prepared, exactly: near one as 1 + r, elsewhere as 2^k M.
#include "x87/soft/log2/paths.h"

namespace calc::soft::logarithm {
namespace {

Argument near_one(bool negative, std::int32_t e, u128 m) {
    return Argument{true, negative, e, m, 0, U256{0, 0}};
}

Argument elsewhere(std::int32_t k, const U256& m) {
    return Argument{false, false, 0, 0, k, m};
}

}  // namespace

Argument argument_of(const Unpacked& x) {
    constexpr u128 one = u128{1} << 127;
    unsigned top = static_cast<unsigned>(x.m >> 119) & 0xFF;
    if (x.e == 0 && top == 0) {
        Unpacked r = normalized(false, 0, x.m - one);
        return near_one(false, r.e, r.m);
    }
    if (x.e == -1 && top == 0xFF) {
        Unpacked r = normalized(true, -1, -x.m);  // 1 - x = (2^128 - m) 2^-128
        return near_one(true, r.e, r.m);
    }
    return elsewhere(x.e, U256{x.m, 0});
}

namespace {

// 1 + x for x = (-1)^negative m 2^(e - 127) with e >= -8 and 1 + x > 0, as M 2^(k - 255)
// with bit 255 of M set: exact unless x >= 2^255, where the 1 falls below M's last bit.
U256 one_plus(const Unpacked& x, std::int32_t& k) {
    // Both in units of 2^(s - 254), s = max(e, 0), a bit to spare for the carry: x's
    // 64 bits shift right by at most 9, and the sum stays below 2^256.
    std::int32_t s = x.e > 0 ? x.e : 0;
    U256 magnitude = shift_right(U256{x.m, 0}, 1 + s - x.e);
    U256 one = s <= 254 ? shift_left(U256{0, 1}, 254 - s) : U256{0, 0};
    U256 sum = x.negative ? one - magnitude : magnitude + one;
    int zeros = leading_zeros(sum);
    k = s + 1 - zeros;
    return shift_left(sum, zeros);
}

}  // namespace

bool argument_of_one_plus(const Unpacked& x, Argument& argument, std::int32_t& k) {
    if (x.e < -8) {
        argument = near_one(x.negative, x.e, x.m);
        return true;
    }
    U256 m = one_plus(x, k);
    argument = elsewhere(k, m);
    return m != U256{u128{1} << 127, 0};
}

}  // namespace calc::soft::logarithm
