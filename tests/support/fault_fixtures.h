// Fixtures shared by the fault tests: the extended result compared bit for bit, and a child
// process set up the way the program runs (the SIGFPE entry in place, the unit prepared) for
// the cases that end the run. The standard error stream in memory is support/memory_streams.h.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/exit.h"
#include "x87/float_bits.h"
#include "fpu/fpu.h"
#include "program/signal.h"
#include "x87/x87.h"
#include "streams/standard.h"

namespace calc::test {

// The ten bytes of an extended value, as text for readable failures.
inline std::string extended_hex(long double x) {
    bits::Extended e = bits::extended_of(x);
    char text[32];
    static const char digits[] = "0123456789ABCDEF";
    int n = 0;
    for (int shift = 12; shift >= 0; shift -= 4)
        text[n++] = digits[(e.sign_exponent >> shift) & 15];
    text[n++] = ' ';
    for (int shift = 60; shift >= 0; shift -= 4) text[n++] = digits[(e.significand >> shift) & 15];
    return std::string(text, n);
}

inline long double widened(std::uint64_t double_bits) {
    return (long double)bits::to_double(double_bits);
}

// Runs `call` the way the program would: the standard error stream on handle 2, the SIGFPE
// entry installed, the unit prepared. Ends the child with status 0 when the call returns.
template <typename Call>
[[noreturn]] void run_armed(Call call) {
    static StreamBuf error_buffer;
    streambuf_create_on(error_buffer, posix_device(2), nullptr);
    standard_error = OutputStream{};
    standard_error.buf = &error_buffer;
    install_sigfpe_entry(sigfpe_entry);
    fpu_setup();
    volatile long double sink = call();
    (void)sink;
    x87::wait();
    _exit(0);
}

// What a trapped invalid operation leaves on handle 2, and nothing else.
inline constexpr const char* domain_fault_output =
    "^Floating point error: Domain\\.\r\nAbnormal program termination\r\n$";

}  // namespace calc::test
