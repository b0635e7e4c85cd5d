#include "runtime/exit.h"

#include <signal.h>
#include <unistd.h>

#if defined(__linux__) && !defined(__wasm__)
#include <sys/auxv.h>
#endif

#include <cstddef>

#include "platform/handles.h"

namespace calc {
namespace {

// The three fixed messages share one text; each is written as a slice of it.
constexpr char message_text[] =
    "Null pointer assignment\r\nDivide error\r\nAbnormal program termination\r\n";
static_assert(sizeof(message_text) - 1 == 69);

struct Slice {
    int offset;
    int length;
};
constexpr Slice null_pointer_message{0, 25};
constexpr Slice divide_error_message{25, 14};
constexpr Slice abnormal_message{39, 30};

// Fixed bytes, straight to handle 2, with the same patience as the streams: a handle in
// non-blocking mode that is full, or a signal during the write, must not cost the last
// line of the run. There is nobody left to tell when it fails, so its result is dropped.
void write_message(Slice m) {
    (void)platform::write_to_handle(2, message_text + m.offset,
                                    static_cast<std::size_t>(m.length));
}

// A signal action the process replaced, to be put back at the end.
struct SavedAction {
    int signal;
    bool replaced;
    struct sigaction previous;
};

SavedAction saved_sigfpe{SIGFPE, false, {}};
SavedAction saved_sigpipe{SIGPIPE, false, {}};
SavedAction saved_sigxfsz{SIGXFSZ, false, {}};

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

constexpr char guard_text[] = "complexcalc guard area: never written to";
static_assert(sizeof(guard_text) - 1 == 40);

constexpr GuardArea build_guard_area() {
    GuardArea area{};
    for (int i = 0; i < 40; ++i) area.bytes[4 + i] = static_cast<unsigned char>(guard_text[i]);
    return area;
}

constexpr std::uint16_t byte_sum(const GuardArea& area) {
    std::uint16_t sum = 0;
    for (unsigned char b : area.bytes) sum = static_cast<std::uint16_t>(sum + b);
    return sum;
}

#if !defined(__wasm__)
// The SIGFPE entry runs on a stack of its own, in the static data. A trap at the deepest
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

}  // namespace

GuardArea guard_area = build_guard_area();
constinit const std::uint16_t guard_check_value = byte_sum(build_guard_area());

bool guard_area_intact() {
    // Read through a volatile pointer: the compiler may not answer from what it knows
    // the area was initialised with.
    const volatile unsigned char* p = guard_area.bytes;
    std::uint16_t sum = 0;
    for (int i = 0; i < guard_area_size; ++i) sum = static_cast<std::uint16_t>(sum + p[i]);
    return sum == guard_check_value;
}

void abnormal_exit() {
    write_message(abnormal_message);
    final_exit(3);
}

void divide_error_exit() {
    write_message(divide_error_message);
    final_exit(3);
}

void final_exit(int status) {
    restore_sigfpe_action();
    put_back(saved_sigpipe);
    put_back(saved_sigxfsz);
    if (!guard_area_intact()) write_message(null_pointer_message);
    _exit(status & 0xFF);
}

void install_sigfpe_entry(void (*entry)(int, siginfo_t*, void*)) {
    struct sigaction action {};
    action.sa_sigaction = entry;
    action.sa_flags = SA_SIGINFO;  // the mask, value-initialised, is empty
    if (use_entry_stack()) action.sa_flags |= SA_ONSTACK;
    sigset_t fpe;
    sigemptyset(&fpe);
    sigaddset(&fpe, SIGFPE);
    // The entry reads the action it replaced and whether it has replaced it. A SIGFPE that
    // came as the installing call returns, before those are kept, would find the default
    // action and nothing to put back, and send the signal to itself for ever. So SIGFPE
    // is blocked until both are kept: one sent meanwhile waits, and meets the entry as if
    // it had come after the installation.
    sigset_t inherited;
    sigprocmask(SIG_BLOCK, &fpe, &inherited);
    // The signal mask is inherited from whoever started the process. With SIGFPE blocked
    // there, the entry would never run: the system turns a blocked processor fault into
    // the default action, and the run would end by the signal, with no report and no
    // status 3. A SIGFPE pending behind that mask was sent by some process before this
    // run computed anything, so it is no fault of the run: it is taken off, with no wait,
    // before the unblocking would deliver it. (With SIGFPE not blocked at the start,
    // nothing can have been pending, and a signal that came since is kept for the entry.)
    if (sigismember(&inherited, SIGFPE) == 1) {
        const struct timespec no_wait {};
        (void)sigtimedwait(&fpe, nullptr, &no_wait);
    }
    replace_action(saved_sigfpe, action);
    sigprocmask(SIG_UNBLOCK, &fpe, nullptr);
}

const struct sigaction& previous_sigfpe_action() {
    return saved_sigfpe.previous;
}

void restore_sigfpe_action() {
    put_back(saved_sigfpe);
}

void ignore_broken_pipe() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    replace_action(saved_sigpipe, action);
}

void ignore_file_size_limit() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    replace_action(saved_sigxfsz, action);
}

}  // namespace calc
