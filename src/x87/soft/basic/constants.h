// The unit's constants as it holds them, in 66 bits: what fldpi, fldln2 and fldl2e round
// under the rounding control, and the pi that fsin and fcos reduce by (the tests check the
// trigonometric tables against it).
#pragma once

#include <cstdint>

namespace calc::soft {

// The 64 leading bits of the significand and the two after them.
struct Constant {
    std::uint16_t sign_exponent;
    std::uint64_t significand;
    unsigned extra;
};

inline constexpr Constant pi_constant{0x4000, 0xC90FDAA22168C234, 3};
inline constexpr Constant ln_2_constant{0x3FFE, 0xB17217F7D1CF79AB, 3};
inline constexpr Constant log2_e_constant{0x3FFF, 0xB8AA3B295C17F0BB, 2};

}  // namespace calc::soft
