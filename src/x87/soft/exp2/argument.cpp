// f2xm1's argument: the fast path's reduction x = k/64 + r.
#include <cstdint>

#include "x87/soft/exp2/paths.h"

namespace calc::soft {

Exp2TableReduction exp2_table_reduction(const Unpacked& x) {
    auto magnitude = static_cast<__int128>(x.m >> (3 - x.e));  // |x| x 2^124
    __int128 fixed = x.negative ? -magnitude : magnitude;
    __int128 k = (fixed + (__int128{1} << 117)) >> 118;
    return {static_cast<int>(k), fixed - k * (__int128{1} << 118)};
}

}  // namespace calc::soft
