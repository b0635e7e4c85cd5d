// Runs an operation in a child process under the program's control word and tells which
// unmasked exception, if any, trapped first.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include "x87/x87.h"

namespace calc::testing {

inline constexpr int invalid = 0x01;
inline constexpr int zero_divide = 0x04;
inline constexpr int overflow = 0x08;
inline constexpr int no_trap = 0x40;

inline void exit_with_trapped_flags(int, siginfo_t*, void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
    _exit(uc->uc_mcontext.fpregs->swd & (invalid | zero_divide | overflow));
}

// Invalid operation, division by zero and overflow unmasked, as in the program: the answer is
// the unmasked flags pending when the first of them trapped, or no_trap.
template <typename Operation>
int first_trap(Operation op) {
    pid_t child = fork();
    if (child == 0) {
        struct sigaction action {};
        action.sa_sigaction = exit_with_trapped_flags;
        action.sa_flags = SA_SIGINFO;
        sigaction(SIGFPE, &action, nullptr);
        x87::clear_exceptions();
        x87::load_control_word(0x1332);
        op();
        x87::wait();
        _exit(no_trap);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace calc::testing
