// fld of a double, where it raises something: a subnormal is exact but denormal, a
// signalling NaN is invalid and comes in quiet.
#include "x87/soft/core/format.h"

namespace calc::soft {

Extended load_special(std::uint64_t bits) {
    bool nan = ((bits >> 52) & 0x7FF) == 0x7FF;
    raise(nan ? invalid : denormal);
    return Extended::exact_special(bits);
}

}  // namespace calc::soft
