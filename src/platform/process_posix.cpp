// The process on POSIX: faults arrive by SIGFPE, a reader that goes away and a file that
// cannot grow by SIGPIPE and SIGXFSZ (both set to be ignored, so that the write fails
// instead), and the memory the run may have is set by resource limits. Everything the
// signal action and the end of the process call is async-signal-safe. The WebAssembly
// host's C library answers the same calls.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <ucontext.h>
#endif
#if defined(__linux__) && !defined(__wasm__)
#include <sys/auxv.h>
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

#if !defined(__wasm__)
// The SIGFPE action runs on a stack of its own, in the static data. A trap at the deepest
// point of the run then takes nothing more of the run's stack (the kernel's frame and the
// whole fault path, with its report, go here), and the memory check at start counts this
// stack with the static data.
//
// entry_depth is what the entry itself may take, with room to spare. Measured by
// tests/program/measure_stack.sh (the stack filled with a pattern, the lowest byte changed
// by the end of the process): on x86-64 the deepest trap report took 3,528 bytes of this
// stack on the x87 build and 6,856 on the sanitizer build, the kernel's frame included,
// which the kernel gives as at most 3,376 bytes there (AT_MINSIGSTKSZ, with AVX-512
// state). frame_room is for that frame, up to the largest in use (AMX tile state, about
// 11 KiB).
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t entry_depth = 8192;
#else
constexpr std::size_t entry_depth = 2048;
#endif
constexpr std::size_t frame_room = 16384;
alignas(16) unsigned char entry_stack[entry_depth + frame_room];

// The kernel's word in the auxiliary vector, where the C library's own answer comes from
// too (asking the library would cost the dynamic loader one more lookup at every start).
// A kernel that gives none is older than the largest frames: the room kept is taken as
// enough.
std::size_t kernel_frame_size() {
#if defined(__linux__) && defined(AT_MINSIGSTKSZ)
    unsigned long size = getauxval(AT_MINSIGSTKSZ);
    if (size > 0) return static_cast<std::size_t>(size);
#endif
    return frame_room;
}

// Whether the entry now runs on its own stack. On a kernel whose frame would leave the
// entry less than its depth, it does not: it runs on the run's stack, as a handler does
// by default.
bool use_entry_stack() {
    if (kernel_frame_size() + entry_depth > sizeof entry_stack) return false;
    stack_t stack{};
    stack.ss_sp = entry_stack;
    stack.ss_size = sizeof entry_stack;
    return sigaltstack(&stack, nullptr) == 0;
}
#else
// WebAssembly has no signals: the entry is never run.
bool use_entry_stack() {
    return false;
}
#endif

#if defined(__linux__) && !defined(__wasm__)
std::uint64_t length_of(const char* text) {
    std::uint64_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}
#endif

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

#if defined(__linux__) && !defined(__wasm__)
// On Linux a signal set is the kernel's signal mask, which the C library's sets begin with:
// signal s is bit (s - 1) % w of word (s - 1) / w, w the bits of an unsigned long. The set
// is made and read here on that word, rather than by sigemptyset, sigaddset and
// sigismember, which would cost the dynamic loader three lookups at every start.
constexpr std::size_t mask_word_bits = sizeof(unsigned long) * 8;
constexpr std::size_t sigfpe_word_offset = (SIGFPE - 1) / mask_word_bits * sizeof(unsigned long);
constexpr unsigned long sigfpe_bit = 1ul << ((SIGFPE - 1) % mask_word_bits);
static_assert(sizeof(sigset_t) >= sigfpe_word_offset + sizeof(unsigned long));

sigset_t sigfpe_only_set() {
    sigset_t set{};
    std::memcpy(reinterpret_cast<unsigned char*>(&set) + sigfpe_word_offset, &sigfpe_bit,
                sizeof sigfpe_bit);
    return set;
}

bool holds_sigfpe(const sigset_t& set) {
    unsigned long word = 0;
    std::memcpy(&word, reinterpret_cast<const unsigned char*>(&set) + sigfpe_word_offset,
                sizeof word);
    return (word & sigfpe_bit) != 0;
}
#else
sigset_t sigfpe_only_set() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGFPE);
    return set;
}

bool holds_sigfpe(const sigset_t& set) {
    return sigismember(&set, SIGFPE) == 1;
}
#endif

void install_fault_entry(FaultEntry entry) {
    fault_entry = entry;
    struct sigaction action {};
    action.sa_sigaction = sigfpe_action;
    action.sa_flags = SA_SIGINFO;  // the mask, value-initialised, is empty
    if (use_entry_stack()) action.sa_flags |= SA_ONSTACK;
    sigset_t fpe = sigfpe_only_set();
    // The action reads the action it replaced and whether it has replaced it. A SIGFPE
    // that came as the installing call returns, before those are kept, would find the
    // default action and nothing to put back, and send the signal to itself for ever. So
    // SIGFPE is blocked until both are kept: one sent meanwhile waits, and meets the entry
    // as if it had come after the installation.
    sigset_t inherited;
    sigprocmask(SIG_BLOCK, &fpe, &inherited);
    // The signal mask is inherited from whoever started the process. With SIGFPE blocked
    // there, the entry would never run: the system turns a blocked processor fault into
    // the default action, and the run would end by the signal, with no report and no
    // status 3. A SIGFPE pending behind that mask was sent by some process before this
    // run computed anything, so it is no fault of the run: it is taken off, with no wait,
    // before the unblocking would deliver it. (With SIGFPE not blocked at the start,
    // nothing can have been pending, and a signal that came since is kept for the entry.)
    // Setting a signal's action to ignore discards it when it is pending, blocked or not;
    // the entry's action comes straight after, with SIGFPE still blocked. (The action kept
    // to put back is the one the process started with.)
    if (holds_sigfpe(inherited)) {
        struct sigaction discard {};
        discard.sa_handler = SIG_IGN;
        replace_action(saved_sigfpe, discard);
    }
    replace_action(saved_sigfpe, action);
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

std::uint64_t memory_limit(MemoryLimit which) {
    const int resource = which == MemoryLimit::stack ? RLIMIT_STACK : RLIMIT_AS;
    struct rlimit limit {};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return no_memory_limit;
    return limit.rlim_cur;
}

// The kernel puts the program's path first, at the very top, one pointer's width below the
// end of the mapping; the auxiliary vector says where. Without it the stack is taken to
// start at the check, so that only what lies below counts.
std::uintptr_t stack_top(std::uintptr_t here) {
#if defined(__linux__) && !defined(__wasm__)
    const char* path = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (path != nullptr) {
        return reinterpret_cast<std::uintptr_t>(path) + length_of(path) + 1 + sizeof(void*);
    }
#endif
    return here;
}

std::uint64_t page_size() {
#if defined(__linux__) && !defined(__wasm__)
    // The kernel's own word, as the C library has it: one lookup fewer at every start.
    unsigned long size = getauxval(AT_PAGESZ);
    return size > 0 ? static_cast<std::uint64_t>(size) : 4096;
#else
    long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::uint64_t>(size) : 4096;
#endif
}

std::uint64_t static_data_size() {
    return static_cast<std::uint64_t>(CALC_STATIC_DATA_END - CALC_STATIC_DATA_START);
}

void end_process(int status) {
    put_back(saved_sigfpe);
    put_back(saved_sigpipe);
    put_back(saved_sigxfsz);
    _exit(status & 0xFF);
}

}  // namespace calc::platform
