// The common tail of every error branch of the real math functions.
#pragma once

#include <cstdint>

#include "x87/extended.h"

namespace calc {

// Loads `result` into the extended format first (a signalling NaN code traps there, so the
// run ends before any record or report), then hands the error to report_math_error with x
// as the only argument, and answers what it answers, widened.
Extended math_error_branch(std::int16_t kind, const char* function_name, double x, double result);

// The error results.
inline constexpr std::uint64_t largest_double_bits = 0x7FEFFFFFFFFFFFFF;
inline constexpr std::uint64_t negative_largest_double_bits = 0xFFEFFFFFFFFFFFFF;
inline constexpr std::uint64_t sqrt_nan_code = 0x7FF0002000000000;
inline constexpr std::uint64_t log_nan_code = 0xFFF0048000000000;
inline constexpr std::uint64_t atan2_nan_code = 0x7FF0044000000000;
inline constexpr std::uint64_t trig_nan_code = 0x7FF0042000000000;

}  // namespace calc
