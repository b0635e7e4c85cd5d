// The process on POSIX: faults arrive by SIGFPE, a reader that goes away and a file that
// cannot grow by SIGPIPE and SIGXFSZ (both set to be ignored, so that the write fails
// instead), and the memory the run may have is set by resource limits. Everything the
// signal action and the end of the process call is async-signal-safe. The WebAssembly
// host's C library answers the same calls.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <ucontext.h>
#endif

#include "platform/process.h"
#include "platform/signals_posix.h"

// The bounds of the static data (initialised and uninitialised), set by the linker under
// its own names.
#if defined(__wasm__)
extern "C" char __global_base[], __data_end[];
#define CALC_STATIC_DATA_START __global_base
#define CALC_STATIC_DATA_END __data_end
#else
extern "C" char __data_start[], _end[];
#define CALC_STATIC_DATA_START __data_start
#define CALC_STATIC_DATA_END _end
#endif

namespace calc::platform {
namespace {

// A signal action the process replaced, to be put back at the end.
struct SavedAction {
    int signal;
    bool replaced;
    struct sigaction previous;
};

SavedAction saved_sigfpe{SIGFPE, false, {}};
SavedAction saved_sigpipe{SIGPIPE, false, {}};
SavedAction saved_sigxfsz{SIGXFSZ, false, {}};

// Read by the signal action.
FaultEntry volatile fault_entry = nullptr;

// Installs `action`; the action it replaces is kept only the first time, so a second
// installation never records the process's own action as the one to pass signals on to.
void replace_action(SavedAction& saved, const struct sigaction& action) {
    if (saved.replaced) {
        sigaction(saved.signal, &action, nullptr);
        return;
    }
    if (sigaction(saved.signal, &action, &saved.previous) == 0) saved.replaced = true;
}

void put_back(SavedAction& saved) {
    if (!saved.replaced) return;
    sigaction(saved.signal, &saved.previous, nullptr);
    saved.replaced = false;
}

void ignore(SavedAction& saved) {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    replace_action(saved, action);
}

bool is_integer_divide_fault(const siginfo_t* info) {
    return info != nullptr && (info->si_code == FPE_INTDIV || info->si_code == FPE_INTOVF);
}

// Raised by the processor for an instruction, not sent by someone: returning from the
// handler runs the instruction again and faults again.
bool is_processor_fault(const siginfo_t* info) {
    return info != nullptr && info->si_code > 0 && info->si_code != SI_KERNEL;
}

// The x87's status and control words of the interrupted computation, as the kernel saved
// them in the signal's context (the handler itself runs with a fresh unit).
void read_unit_words(const void* context, Fault& fault) {
#if defined(__x86_64__)
    const auto* uc = static_cast<const ucontext_t*>(context);
    if (uc == nullptr || uc->uc_mcontext.fpregs == nullptr) return;
    fault.has_unit_words = true;
    fault.status_word = uc->uc_mcontext.fpregs->swd;
    fault.control_word = uc->uc_mcontext.fpregs->cwd;
#else
    (void)context;
    (void)fault;
#endif
}

// The default action: without the entry in place the signal ends the process, so put the
// old action back and let the signal, pending while this handler runs, be delivered
// again as the handler returns.
void take_default_action(int signal) {
    put_back(saved_sigfpe);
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

bool soft_limit_below(decltype(RLIMIT_AS) resource, rlim_t needed) {
    struct rlimit limit {};
    if (getrlimit(resource, &limit) != 0) return false;
    return limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed;
}

}  // namespace

void sigfpe_action(int signal, siginfo_t* info, void* context) {
    const FaultEntry entry = fault_entry;
    if (entry != nullptr) {
        Fault fault;
        if (is_integer_divide_fault(info)) {
            fault.kind = Fault::Kind::integer_divide;
        } else {
            read_unit_words(context, fault);
        }
        entry(fault);
    }
    pass_sigfpe_on(signal, info, context);
}

void pass_sigfpe_on(int signal, siginfo_t* info, void* context) {
    const struct sigaction& previous = saved_sigfpe.previous;
    if (previous.sa_handler == SIG_IGN) {
        // A sent signal is ignored. A fault cannot be: returning runs the instruction
        // again, and it would fault for ever. With the old action back, the repeated
        // fault meets it, and the system ends the process as it would without us.
        if (is_processor_fault(info)) put_back(saved_sigfpe);
        return;
    }
    if (previous.sa_handler == SIG_DFL) {
        take_default_action(signal);
        return;
    }
    call_previous(previous, signal, info, context);
}

const struct sigaction& previous_sigfpe_action() {
    return saved_sigfpe.previous;
}

void install_fault_entry(FaultEntry entry) {
    fault_entry = entry;
    struct sigaction action {};
    action.sa_sigaction = sigfpe_action;
    action.sa_flags = SA_SIGINFO;  // the mask, value-initialised, is empty
    replace_action(saved_sigfpe, action);
    // The signal mask is inherited from whoever started the process. With SIGFPE blocked
    // there, the entry would never run: the system turns a blocked processor fault into
    // the default action, and the run would end by the signal, with no report and no
    // status 3. A SIGFPE pending behind that mask was sent by some process before this
    // run computed anything, so it is no fault of the run: it is taken off, with no wait,
    // before the unblocking would deliver it.
    sigset_t fpe;
    sigemptyset(&fpe);
    sigaddset(&fpe, SIGFPE);
    const struct timespec no_wait {};
    (void)sigtimedwait(&fpe, nullptr, &no_wait);
    sigprocmask(SIG_UNBLOCK, &fpe, nullptr);
}

void remove_fault_entry() {
    put_back(saved_sigfpe);
}

void keep_failed_writes_from_ending_the_run() {
    ignore(saved_sigpipe);
    ignore(saved_sigxfsz);
}

// SIGINT's own action ends the process, as users of a terminal expect.
void install_interrupt_exit() {}

bool memory_short(std::size_t stack) {
    const rlim_t static_data =
        static_cast<rlim_t>(CALC_STATIC_DATA_END - CALC_STATIC_DATA_START);
    const rlim_t stack_size = static_cast<rlim_t>(stack);
    return soft_limit_below(RLIMIT_AS, static_data + stack_size) ||
           soft_limit_below(RLIMIT_DATA, static_data + stack_size) ||
           soft_limit_below(RLIMIT_STACK, stack_size);
}

void end_process(int status) {
    put_back(saved_sigfpe);
    put_back(saved_sigpipe);
    put_back(saved_sigxfsz);
    _exit(status & 0xFF);
}

}  // namespace calc::platform
