// The floating-point unit: its set-up for the run, its shutdown, and the report of a
// trapped exception.
#pragma once

#include <cstdint>

namespace calc {

// Arms the fault handler, initialises the unit and loads the run's control word
// (x87::run_control_word). Runs before the dialogue.
void fpu_setup();

// Reinitialises the unit (everything masked again) and disarms the handler; nothing when
// fpu_setup has not run.
void fpu_shutdown();

// True from fpu_setup to fpu_shutdown: a fault may then come from the unit.
bool fpu_handler_armed();

// Given the interrupted status and control words of a fault while armed: when the
// error-summary bit is set and one of flags 0..3 is pending unmasked, reports the lowest
// and ends the run. Returns (having done nothing) only when the trap is not the unit's.
void fpu_handle_trap(std::uint16_t status_word, std::uint16_t control_word);

// The fault index (flag number + 1) of the lowest pending unmasked flag of 0..3, or 0.
int fpu_fault_index(std::uint16_t status_word, std::uint16_t control_word);

// Writes "Floating point error: <word>.\n" on the standard error stream and ends the run
// through abnormal_exit.
[[noreturn]] void report_fp_fault(int index);

}  // namespace calc
