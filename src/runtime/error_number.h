// The process-wide error number: 0 at start, set by the real reader (range) and by the
// math error reports; nothing in the program reads or resets it.
#pragma once

#include <cstdint>

namespace calc {

inline constexpr std::int16_t domain_error_code = 33;
inline constexpr std::int16_t range_error_code = 34;

extern std::int16_t error_number;

}  // namespace calc
