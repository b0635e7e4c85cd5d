// fldpi, fldln2, fldl2e: the unit's 66-bit constants rounded under the rounding control.
#include "x87/soft/basic/constants.h"

#include "x87/soft/core/format.h"

namespace calc::soft {
namespace {

Extended load_constant(const Constant& c) {
    bool half = (c.extra & 2) != 0;
    bool rest = (c.extra & 1) != 0;
    std::uint64_t s = c.significand;
    if (rounds_up(false, (s & 1) != 0, half, rest)) ++s;  // never carries out for these
    return Extended::from_parts(c.sign_exponent, s);
}

}  // namespace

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
