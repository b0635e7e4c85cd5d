// The process on the host: how a fault reaches the program (the fault entry), what an
// interrupt and a lost reader of the output do, whether there is memory for the run, and
// the end of the process. One implementation per kind of host: process_posix.cpp (signals;
// the WebAssembly host's C library answers the same calls) and process_windows.cpp (a
// vectored exception handler and a console control handler).
//
// Everything the fault entry and the exit paths call here is safe inside the fault entry.
#pragma once

#include <cstddef>
#include <cstdint>

namespace calc::platform {

// What the host says about a fault.
struct Fault {
    enum class Kind {
        integer_divide,  // the processor's integer divide fault (a zero divisor, a quotient
                         // too large)
        arithmetic,      // any other arithmetic fault or signal: a trapped exception of the
                         // unit, or one sent from elsewhere
    };
    Kind kind = Kind::arithmetic;
    // The unit's status and control words as they were when the computation was
    // interrupted, when the host keeps them (the x87's, on x86-64).
    bool has_unit_words = false;
    std::uint16_t status_word = 0;
    std::uint16_t control_word = 0;
};

// Called for every arithmetic fault of the run. An entry that returns declines the fault:
// it goes on to whatever the process had in place before (on POSIX, the SIGFPE action it
// replaced; on Win32, the next handler of the exception).
using FaultEntry = void (*)(const Fault& fault);

// Installs the entry; a second call replaces the entry only, keeping what was in place
// before the first as what a declined fault goes on to.
void install_fault_entry(FaultEntry entry);

// Puts back what install_fault_entry replaced (idempotent).
void remove_fault_entry();

// A reader of the output that goes away, or a file that cannot grow, makes the write fail
// (the stream records it and the run ends with status 1) instead of ending the process
// without a word. On a host that does the first by itself, nothing.
void keep_failed_writes_from_ending_the_run();

// An interrupt at the console ends the run as the host's users expect of a console
// program. On POSIX the interrupt signal's own action does that, and nothing is installed.
void install_interrupt_exit();

// What the memory check at start reads of the host (program/memory_check.h does the
// sums). A soft limit in bytes, no_memory_limit where there is none (on Win32 there are
// none of these kinds).
inline constexpr std::uint64_t no_memory_limit = UINT64_MAX;
enum class MemoryLimit { address_space, stack };
std::uint64_t memory_limit(MemoryLimit which);

// The top of the process's stack (the end of its mapping, the highest address plus one),
// or `here` where the host does not say.
std::uintptr_t stack_top(std::uintptr_t here);

std::uint64_t page_size();

// The bytes of the static data (initialised and uninitialised), by the linker's bounds.
std::uint64_t static_data_size();

// Puts back everything the process replaced (the fault entry included) and ends the
// process with the low 8 bits of status.
[[noreturn]] void end_process(int status);

}  // namespace calc::platform
