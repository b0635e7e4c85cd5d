// The bounds of the exponential: where e^x leaves the double range, and the words of the
// argument that the overflow and underflow tests look at.
#pragma once

#include <bit>
#include <cstdint>

namespace calc::real {

// e^x overflows a double from this argument on, and underflows it from this one down.
// Both are tested on the top 32 bits of the argument, its high word H and the word N after
// it; below H = 0x4086 (|x| < 704) neither can happen.
inline constexpr double exp_overflow_bound = 709.7822265625;
inline constexpr double exp_underflow_bound = -708.39599609375;
inline constexpr std::uint16_t exp_safe_high = 0x4086;

inline constexpr std::uint16_t next_word_of(double bound) {
    return static_cast<std::uint16_t>(std::bit_cast<std::uint64_t>(bound) >> 32);
}
inline constexpr std::uint16_t exp_overflow_next = next_word_of(exp_overflow_bound);
inline constexpr std::uint16_t exp_underflow_next = next_word_of(exp_underflow_bound);
static_assert(exp_overflow_next == 0x2E42 && exp_underflow_next == 0x232B);
static_assert((std::bit_cast<std::uint64_t>(exp_overflow_bound) >> 48) == exp_safe_high);
static_assert((std::bit_cast<std::uint64_t>(-exp_underflow_bound) >> 48) == exp_safe_high);

}  // namespace calc::real
