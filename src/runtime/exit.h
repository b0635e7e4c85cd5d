// The lowest exit path: fixed messages written straight to handle 2, the SIGFPE action the
// process replaced, the guard area, and the end of the process. Everything here is
// async-signal-safe: it uses write(2), poll(2), sigaction(2), sigprocmask(2) and _exit(2) only
// (the installation of the SIGFPE entry, which runs at start only, also sigtimedwait(2) and
// sigaltstack(2)).
#pragma once

#include <csignal>
#include <cstdint>

namespace calc {

// Writes "Abnormal program termination" CR LF (30 bytes) to handle 2, then final_exit(3).
[[noreturn]] void abnormal_exit();

// Writes "Divide error" CR LF (14 bytes) to handle 2, then final_exit(3).
[[noreturn]] void divide_error_exit();

// Puts back every handler the process replaced, checks the guard area (a change writes
// "Null pointer assignment" CR LF), and ends the process with the low 8 bits of status.
[[noreturn]] void final_exit(int status);

// Installs `entry` as the SIGFPE action (SA_SIGINFO), keeping the action it replaces, and
// unblocks SIGFPE, which may come blocked from the process that started this one; a
// SIGFPE that was sent and left pending behind that mask is dropped first. SIGFPE stays
// blocked until the replaced action is kept, so the entry never runs without it. The entry
// runs on a stack of its own in the static data, where the kernel's signal frame leaves
// it room.
void install_sigfpe_entry(void (*entry)(int, siginfo_t*, void*));

// The action that install_sigfpe_entry replaced (for passing foreign signals on).
const struct sigaction& previous_sigfpe_action();

// Puts the replaced SIGFPE action back (idempotent).
void restore_sigfpe_action();

// Sets SIGPIPE to ignored, keeping the action it replaces (final_exit puts it back): a
// reader of standard output that goes away early then makes the write fail, which the
// stream records, instead of killing the process without a word.
void ignore_broken_pipe();

// Sets SIGXFSZ to ignored in the same way: a write past the file-size limit then fails
// with EFBIG and is recorded like any other failed write, instead of the kernel ending
// the process with a cut output and no status of its own.
void ignore_file_size_limit();

// The guard area: 4 zero bytes, a fixed text of 40 characters and a zero byte, in the
// writable static data. Nothing in the program writes to it.
inline constexpr int guard_area_size = 45;
struct GuardArea {
    unsigned char bytes[guard_area_size];
};
extern GuardArea guard_area;

// The 16-bit sum of the guard area's bytes as built.
extern const std::uint16_t guard_check_value;

// The guard area's byte sum against the value fixed when the program was built.
bool guard_area_intact();

}  // namespace calc
