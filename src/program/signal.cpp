#include "program/signal.h"

#include <signal.h>

#include <cstdint>

#include "fpu/fpu.h"
#include "runtime/exit.h"
#include "x87/extended.h"

namespace calc {
namespace {

bool is_integer_divide_fault(const siginfo_t* info) {
    return info != nullptr && (info->si_code == FPE_INTDIV || info->si_code == FPE_INTOVF);
}

// Raised by the processor for an instruction, not sent by someone: returning from the
// handler runs the instruction again and faults again.
bool is_processor_fault(const siginfo_t* info) {
    return info != nullptr && info->si_code > 0 && info->si_code != SI_KERNEL;
}

// Offers a trap to the unit's handler with the status and control words of the
// interrupted computation (the handler itself runs with a fresh unit). When the trap is
// the unit's, the run ends there; otherwise this returns.
void offer_to_unit(void* context) {
    if (!fpu_handler_armed() || context == nullptr) return;
    std::uint16_t status = 0;
    std::uint16_t control = 0;
    if (!unit::interrupted_words(context, status, control)) return;
    fpu_handle_trap(status, control);
}

// The default action: without our entry in place the signal ends the process, so put the
// old action back and let the signal, pending while this handler runs, be delivered
// again as the handler returns.
void take_default_action(int signal) {
    restore_sigfpe_action();
    raise(signal);
}

// Calls the previous handler with the signals it asked to have blocked while it runs.
void call_previous(const struct sigaction& previous, int signal, siginfo_t* info, void* context) {
    sigset_t saved_mask;
    sigprocmask(SIG_BLOCK, &previous.sa_mask, &saved_mask);
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
        previous.sa_sigaction(signal, info, context);
    } else {
        previous.sa_handler(signal);
    }
    sigprocmask(SIG_SETMASK, &saved_mask, nullptr);
}

}  // namespace

void sigfpe_entry(int signal, siginfo_t* info, void* context) {
    if (is_integer_divide_fault(info)) divide_error_exit();
    offer_to_unit(context);
    pass_sigfpe_on(signal, info, context);
}

void pass_sigfpe_on(int signal, siginfo_t* info, void* context) {
    const struct sigaction& previous = previous_sigfpe_action();
    if (previous.sa_handler == SIG_IGN) {
        // A sent signal is ignored. A fault cannot be: returning runs the instruction
        // again, and it would fault for ever. With the old action back, the repeated
        // fault meets it, and the system ends the process as it would without us.
        if (is_processor_fault(info)) restore_sigfpe_action();
        return;
    }
    if (previous.sa_handler == SIG_DFL) {
        take_default_action(signal);
        return;
    }
    call_previous(previous, signal, info, context);
}

}  // namespace calc
