// What differs when the tests run under an emulator (a cross build's tests under qemu-user,
// CALC_EMULATED) or on a processor other than x86-64.
#pragma once

#include <string>

namespace calc::test {

#if CALC_EMULATED
inline constexpr bool emulated = true;
#else
inline constexpr bool emulated = false;
#endif

// The WebAssembly program under Node (CALC_UNDER_NODE): Node, not the program, owns the
// process, its signals and the standard handles it was started with.
#if CALC_UNDER_NODE
inline constexpr bool under_node = true;
#else
inline constexpr bool under_node = false;
#endif

// Integer division by zero is a processor fault on x86-64 and s390x; on aarch64, riscv64
// and ppc64 it gives a quotient and raises nothing.
#if defined(__x86_64__) || defined(__s390x__)
inline constexpr bool integer_division_faults = true;
#else
inline constexpr bool integer_division_faults = false;
#endif

// The least int divided by -1 faults on x86-64 only: s390x divides a 64-bit dividend by the
// 32-bit divisor, and that quotient fits.
#if defined(__x86_64__)
inline constexpr bool integer_quotient_overflow_faults = true;
#else
inline constexpr bool integer_quotient_overflow_faults = false;
#endif

// Standard error of a program killed by a signal: nothing of the program's own. Under
// qemu-user the emulator adds its line "qemu: uncaught target signal 8 (...) - core dumped".
inline constexpr const char* nothing_before_the_signal =
    emulated ? "^(qemu: uncaught target signal [0-9]+ \\([^)]*\\) - [a-z ]+\n)?$" : "^$";

inline std::string without_emulator_line(std::string err) {
    std::string::size_type at = err.rfind("qemu: uncaught target signal ");
    if (emulated && at != std::string::npos) err.erase(at);
    return err;
}

}  // namespace calc::test
