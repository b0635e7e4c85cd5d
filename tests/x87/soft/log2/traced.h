// The logarithm's operations as the tests run them: the path the family's own code takes,
// and for the operands it sends to the approximations, the argument they take.
#pragma once

#include <cstdint>

#include "x87/soft/log2/paths.h"
#include "x87/soft/soft_unit.h"
#include "x87/unit_operations.h"
#include "x87/unit_table.h"

namespace calc::test {

using soft::Path;

// fyl2x or fyl2xp1 with the path it took. The flags it raises stay: clear them after.
inline soft::Decided traced(Bits y, Bits x, bool one_plus, bool skip_fast = false) {
    return one_plus ? soft::y_log2_1p_x_traced(extended_of(y), extended_of(x), skip_fast)
                    : soft::y_log2_x_traced(extended_of(y), extended_of(x), skip_fast);
}

inline Path path_of(Bits y, Bits x, bool one_plus) {
    return traced(y, x, one_plus).path;
}

inline soft::Unpacked unpacked(Bits b) {
    return soft::unpack(extended_of(b));
}

// True, with the approximations' argument, for the operands the operation hands to them.
// The flags the operation raises stay: clear them after.
inline bool argument_for(Bits y, Bits x, bool one_plus, soft::logarithm::Argument& argument) {
    Path path = path_of(y, x, one_plus);
    if (path != Path::fast && path != Path::wide && path != Path::undecided) return false;
    if (!one_plus) {
        argument = soft::logarithm::argument_of(unpacked(x));
        return true;
    }
    std::int32_t k = 0;
    return soft::logarithm::argument_of_one_plus(unpacked(x), argument, k);
}

}  // namespace calc::test
