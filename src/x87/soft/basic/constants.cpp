// fldpi, fldln2, fldl2e: the unit's 66-bit constants rounded under the rounding control.
#include "x87/soft/core/format.h"

namespace calc::soft {
namespace {

// The 64 leading bits of the significand and the two after them.
struct Constant {
    std::uint16_t sign_exponent;
    std::uint64_t significand;
    unsigned extra;
};

Extended load_constant(const Constant& c) {
    bool half = (c.extra & 2) != 0;
    bool rest = (c.extra & 1) != 0;
    std::uint64_t s = c.significand;
    if (rounds_up(false, (s & 1) != 0, half, rest)) ++s;  // never carries out for these
    return Extended::from_parts(c.sign_exponent, s);
}

constexpr Constant pi_constant{0x4000, 0xC90FDAA22168C234, 3};
constexpr Constant ln_2_constant{0x3FFE, 0xB17217F7D1CF79AB, 3};
constexpr Constant log2_e_constant{0x3FFF, 0xB8AA3B295C17F0BB, 2};

}  // namespace

Unpacked reduction_pi() {
    return Unpacked{false, 1,
                    (u128{pi_constant.significand} << 64) | (u128{pi_constant.extra} << 62)};
}

Extended pi() {
    return load_constant(pi_constant);
}

Extended ln_2() {
    return load_constant(ln_2_constant);
}

Extended log2_e() {
    return load_constant(log2_e_constant);
}

}  // namespace calc::soft
