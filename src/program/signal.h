// The one SIGFPE entry of the process: the processor's integer divide fault, a trapped
// x87 exception, or a signal from elsewhere that is passed on to the previous action.
#pragma once

#include <csignal>

namespace calc {

void sigfpe_entry(int signal, siginfo_t* info, void* context);

// Hands the signal to the action that was in place before the process installed its own.
void pass_sigfpe_on(int signal, siginfo_t* info, void* context);

}  // namespace calc
