// The trap harness of the unit tests: extended results compared bit for bit, a child
// process set up the way the program runs (the SIGFPE entry in place, the unit prepared)
// for the cases that end the run, and a child that tells which unmasked exception trapped
// first. The report texts are support/fault_texts.h; the standard error stream in memory
// is support/memory_streams.h.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "fpu/fpu.h"
#include "platform/process.h"
#include "program/signal.h"
#include "runtime/exit.h"
#include "streams/handle_device.h"
#include "streams/standard.h"
#include "support/fault_texts.h"
#include "x87/float_bits.h"
#include "x87/fp_constants.h"
#include "x87/extended.h"

namespace calc::test {

// The ten bytes of an extended value, as text for readable failures.
inline std::string extended_hex(Extended x) {
    bits::ExtendedParts e = bits::extended_of(x);
    char text[32];
    static const char digits[] = "0123456789ABCDEF";
    int n = 0;
    for (int shift = 12; shift >= 0; shift -= 4)
        text[n++] = digits[(e.sign_exponent >> shift) & 15];
    text[n++] = ' ';
    for (int shift = 60; shift >= 0; shift -= 4) text[n++] = digits[(e.significand >> shift) & 15];
    return std::string(text, n);
}

inline Extended widened(std::uint64_t double_bits) {
    return (Extended)bits::to_double(double_bits);
}

// ---- runs that end the process: inside EXPECT_EXIT ---------------------------------------

// The standard error stream on handle 2 with no block of its own, as in the program.
inline void standard_error_on_handle_2() {
    static StreamBuf error_buffer;
    streambuf_create_on(error_buffer, handle_device(2), nullptr);
    standard_error = OutputStream{};
    standard_error.buf = &error_buffer;
}

// Runs `call` the way the program would: the standard error stream on handle 2, the SIGFPE
// entry installed, the unit prepared. Ends the child with status 0 when the call returns.
template <typename Call>
[[noreturn]] void run_armed(Call call) {
    standard_error_on_handle_2();
    platform::install_fault_entry(fault_entry);
    fpu_setup();
    volatile Extended sink = call();
    (void)sink;
    unit::wait();
    _exit(0);
}

// What a trapped invalid operation leaves on handle 2, and nothing else.
inline const std::string domain_fault_output = fault_report_pattern("Domain");

// ---- which exception traps first: a child of its own --------------------------------------

inline constexpr int invalid = x87::invalid_flag;
inline constexpr int zero_divide = x87::zero_divide_flag;
inline constexpr int overflow = x87::overflow_flag;
inline constexpr int no_trap = 0x40;  // no combination of the three flags

inline void exit_with_flags(std::uint16_t status, std::uint16_t) {
    _exit(status & x87::trapping_flags);
}

// The hardware unit's trap arrives as the host's fault, the software unit's at its trap
// handler.
inline void exit_with_trapped_flags(const platform::Fault& fault) {
    if (!fault.has_unit_words) _exit(no_trap + 1);
    exit_with_flags(fault.status_word, fault.control_word);
}

// Runs `op` in a child under the run's control word, with a handler that only looks: the
// answer is the trapping flags pending when the first of them trapped, or no_trap.
template <typename Operation>
int first_trap(Operation op) {
    pid_t child = fork();
    if (child == 0) {
        platform::install_fault_entry(exit_with_trapped_flags);
        unit::set_trap_handler(exit_with_flags);
        unit::clear_exceptions();
        unit::load_control_word(x87::run_control_word);
        op();
        unit::wait();
        _exit(no_trap);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace calc::test
