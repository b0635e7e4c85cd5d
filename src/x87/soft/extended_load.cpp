// fld of a double, where it raises something: a subnormal is exact but denormal, a
// signalling NaN is invalid and comes in quiet.
#include "x87/soft/soft_float.h"

namespace calc::soft {

Extended load_special(std::uint64_t bits) {
    auto sign = static_cast<std::uint16_t>((bits >> 48) & 0x8000);
    std::uint64_t fraction = bits & 0xFFFFFFFFFFFFF;
    if (((bits >> 52) & 0x7FF) == 0x7FF) {
        raise(invalid);
        return Extended::from_parts(static_cast<std::uint16_t>(sign | 0x7FFF),
                                    std::uint64_t{3} << 62 | fraction << 11);
    }
    raise(denormal);
    int shift = std::countl_zero(fraction);
    return Extended::from_parts(static_cast<std::uint16_t>(sign | (16383 - 1011 - shift)),
                                fraction << shift);
}

}  // namespace calc::soft

namespace calc::unit {

Extended load_double(double d) {
    return Extended(d);
}

}  // namespace calc::unit
