// The floating-point unit: its set-up for the run, its shutdown, and the report of a
// trapped exception.
#pragma once

#include <cstdint>

namespace calc {

// Start-up routine, priority 16: find the generation, arm the fault handler, initialise
// the unit and load the control word 0x1332 (0x1330 below generation 3).
void fpu_setup();

// Termination routine, priority 16: reinitialise the unit, disarm the handler.
void fpu_shutdown();

// 0 none, 1 first, 2 second, 3 third generation or later; -1 before fpu_setup.
int fpu_generation();

// True from fpu_setup to fpu_shutdown: a SIGFPE may then come from the unit.
bool fpu_handler_armed();

// Handles a SIGFPE while armed: given the interrupted status and control words, reports
// the lowest pending unmasked flag of 0..3 and ends the run. Answers false (and does
// nothing) when the error-summary bit is clear or no such flag is pending.
bool fpu_handle_trap(std::uint16_t status_word, std::uint16_t control_word);

// The fault index (flag number + 1) of the lowest pending unmasked flag of 0..3, or 0.
int fpu_fault_index(std::uint16_t status_word, std::uint16_t control_word);

// Writes "Floating point error: <word>.\n" on the standard error stream and ends the run
// through abnormal_exit.
[[noreturn]] void report_fp_fault(int index);

}  // namespace calc
