// Shared by the two halves of the real reader: the scan with its power of ten, and the
// scales that the power of ten does not evaluate.
#pragma once

#include <cstdint>

#include "x87/extended.h"

namespace calc {

// M, the largest finite double, exactly.
inline constexpr Extended largest_double = 0x1.fffffffffffffp+1023;

// The scales the power of ten of the scan handles itself; outside them far_scale_value
// gives the value.
inline constexpr std::int32_t highest_scale = 308;
inline constexpr std::int32_t lowest_scale = -306;

// The magnitude of D x 10^S for a decimal scale S below lowest_scale, or above
// highest_scale with D equal to 0: formed so that nothing overflows or traps, within one
// unit in the last place of the double nearest to it; a zero when D is 0.
Extended far_scale_value(Extended digit_value, std::int32_t decimal_scale);

}  // namespace calc
