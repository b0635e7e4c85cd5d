// The extended format's memory layout, which the x87 and the software unit share: the
// 64-bit significand with its explicit integer bit, then the sign and the 15-bit biased
// exponent. One decoder for the program and its tests, for either unit's type (on x86-64
// the tests hold both at once: long double and the software unit's Extended).
#pragma once

#include <cstdint>
#include <cstring>

namespace calc::layout {

struct ExtendedParts {
    std::uint16_t sign_exponent;
    std::uint64_t significand;
};

// X is long double on the x87, or the software unit's Extended: either keeps the format in
// its first ten bytes.
template <typename X>
X extended(ExtendedParts parts) {
    static_assert(sizeof(X) >= 10);
    unsigned char raw[sizeof(X)] = {};
    std::memcpy(raw, &parts.significand, sizeof parts.significand);
    std::memcpy(raw + sizeof parts.significand, &parts.sign_exponent, sizeof parts.sign_exponent);
    X x;
    std::memcpy(&x, raw, sizeof x);
    return x;
}

template <typename X>
ExtendedParts parts_of(X x) {
    static_assert(sizeof(X) >= 10);
    unsigned char raw[sizeof(X)];
    std::memcpy(raw, &x, sizeof x);
    ExtendedParts parts;
    std::memcpy(&parts.significand, raw, sizeof parts.significand);
    std::memcpy(&parts.sign_exponent, raw + sizeof parts.significand, sizeof parts.sign_exponent);
    return parts;
}

}  // namespace calc::layout
