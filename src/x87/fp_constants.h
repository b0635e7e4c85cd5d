// The named words of the unit, written once for the program, its tests and its fuzz
// targets.
//
// Status flags and control masks share their bit positions: bit n of the status word is
// raised by exception n, bit n of the control word masks it.
#pragma once

#include <bit>
#include <cstdint>

namespace calc::x87 {

// ---- exceptions: status flags and control masks ---------------------------------------

inline constexpr std::uint16_t invalid_flag = 0x0001;
inline constexpr std::uint16_t denormal_flag = 0x0002;
inline constexpr std::uint16_t zero_divide_flag = 0x0004;
inline constexpr std::uint16_t overflow_flag = 0x0008;
inline constexpr std::uint16_t underflow_flag = 0x0010;
inline constexpr std::uint16_t precision_flag = 0x0020;
inline constexpr std::uint16_t exception_flags = 0x003F;  // the six above

// The three exceptions that end the run; the other three take their masked responses.
inline constexpr std::uint16_t trapping_flags = invalid_flag | zero_divide_flag | overflow_flag;

// Status word only: a register-stack fault (it comes with the invalid flag), and the
// error summary, set while an unmasked exception is pending.
inline constexpr std::uint16_t stack_fault_flag = 0x0040;
inline constexpr std::uint16_t error_summary = 0x0080;

// ---- control word fields ---------------------------------------------------------------

inline constexpr std::uint16_t extended_precision = 0x0300;  // 64-bit significand
inline constexpr std::uint16_t rounding_control = 0x0C00;    // 0 is to nearest, ties to even
inline constexpr std::uint16_t round_toward_zero = 0x0C00;
inline constexpr std::uint16_t affine_infinity = 0x1000;

// What fninit leaves: every exception masked, extended precision, to nearest (bit 6 is
// reserved and reads as 1).
inline constexpr std::uint16_t initial_control_word = 0x037F;

// The run's word: invalid, zero divide and overflow trap; the denormal, underflow and
// precision exceptions are masked; extended precision, to nearest, affine infinities.
inline constexpr std::uint16_t run_control_word =
    affine_infinity | extended_precision | (exception_flags & ~trapping_flags);
static_assert(run_control_word == 0x1332);

}  // namespace calc::x87
