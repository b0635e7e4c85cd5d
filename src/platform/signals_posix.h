// The signal side of the POSIX process (process_posix.cpp), for its tests: the SIGFPE
// action the process installs, the actions it replaced, and how a signal that is not the
// program's goes on. The program itself reaches all of it through platform/process.h.
#pragma once

#include <signal.h>

namespace calc::platform {

// The SIGFPE action install_fault_entry installs: it tells the entry what the kernel says
// about the signal, and passes on what the entry declines.
void sigfpe_action(int signal, siginfo_t* info, void* context);

// Hands the signal to the action install_fault_entry replaced: a previous handler is
// called, an ignored signal is ignored (a processor fault, which would only come again,
// puts the old action back instead), and under the default action the signal ends the
// process as it would have without the entry.
void pass_sigfpe_on(int signal, siginfo_t* info, void* context);

// The action install_fault_entry replaced.
const struct sigaction& previous_sigfpe_action();

// The signal set holding SIGFPE alone, and whether a set holds SIGFPE: the same as
// sigemptyset and sigaddset, and sigismember, give.
sigset_t sigfpe_only_set();
bool holds_sigfpe(const sigset_t& set);

}  // namespace calc::platform
