// The divisions of fpatan: the quotient of two significands to 128 or 256 bits with a
// word telling whether it is exact, and floor(n 2^128 / d) and floor(n 2^256 / d) for the
// argument reduction. Internal to the family.
#pragma once

#include <cstdint>

#include "x87/soft/core/fixed.h"

namespace calc::soft::atan_detail {

// The quotient a / b of two significands (bit 63 set), 64 bits at a time: `digits` holds
// floor(a 2^63 / b) and then the next 64 bits each, `remainder` what is left after the last
// one taken (zero exactly when the quotient ends there).
struct SignificandQuotient {
    std::uint64_t b;
    u128 digits;  // floor(a / b x 2^127), in (2^126, 2^128)
    u128 remainder;

    SignificandQuotient(std::uint64_t dividend, std::uint64_t divisor) : b(divisor) {
        u128 first = (u128{dividend} << 63) / b;
        u128 rest = (u128{dividend} << 63) % b;
        u128 second = (rest << 64) / b;
        remainder = (rest << 64) % b;
        digits = first << 64 | second;
    }

    // The next 128 bits: floor(a / b x 2^255) is digits x 2^128 + next().
    u128 next() {
        u128 third = (remainder << 64) / b;
        u128 r = (remainder << 64) % b;
        u128 fourth = (r << 64) / b;
        remainder = (r << 64) % b;
        return third << 64 | fourth;
    }
};

// floor(r 2^64 / d) for r < d and d >= 2^127, r becoming the remainder: the two leading
// words over d's leading word overestimate by at most two (the divisor being normalized).
inline std::uint64_t divide_step(u128& r, u128 d) {
    auto d1 = static_cast<std::uint64_t>(d >> 64);
    auto d0 = static_cast<std::uint64_t>(d);
    auto r1 = static_cast<std::uint64_t>(r >> 64);
    std::uint64_t q = r1 >= d1 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(r / d1);
    // q x d as 192 bits: its high 128 and low 64.
    u128 low = u128{q} * d0;
    u128 high = u128{q} * d1 + (low >> 64);
    auto lowest = static_cast<std::uint64_t>(low);
    while (high > r || (high == r && lowest != 0)) {
        --q;
        u128 borrow = lowest < d0 ? 1 : 0;
        lowest -= d0;
        high -= d1 + borrow;
    }
    // The remainder is below d, so its value modulo 2^128 is the value.
    r = (r << 64) - (high << 64 | lowest);
    return q;
}

// floor(n 2^128 / d) for n < d and d >= 2^127.
inline u128 divide_fraction(u128 n, u128 d) {
    u128 high = divide_step(n, d);
    return high << 64 | divide_step(n, d);
}

// floor(n 2^256 / d) for n < d and d >= 2^255, a bit at a time (the wide path only).
inline U256 divide_fraction(U256 n, const U256& d) {
    U256 q{0, 0};
    for (int i = 0; i < 256; ++i) {
        bool carry = (n.high >> 127) != 0;
        n = shift_left(n, 1);
        q = shift_left(q, 1);
        if (carry || !(n < d)) {
            n = n - d;
            q.low |= 1;
        }
    }
    return q;
}

}  // namespace calc::soft::atan_detail
