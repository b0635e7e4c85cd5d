#include "runtime/exit.h"

#include "platform/process.h"
#include "platform/signals_posix.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

#include "support/emulation.h"

// The end of the process, taken over for this test program so that the state in which
// final_exit leaves the process can be looked at just before it ends. Without a probe
// it ends the process exactly as the C library's _exit does.
namespace {
void (*exit_probe)() = nullptr;
}

extern "C" void _exit(int status) {
    if (exit_probe != nullptr) exit_probe();
    syscall(SYS_exit_group, status);
    __builtin_unreachable();
}

namespace calc {
namespace {

void corrupt_guard_area() {
    guard_area.bytes[0] = 'X';
}

struct EndCase {
    const char* what;
    void (*end)();
    int status;
    const char* handle_2;  // the whole of it
};

const EndCase end_cases[] = {
    {"abnormal end", [] { abnormal_exit(); }, 3, "^Abnormal program termination\r\n$"},
    {"divide-fault end", [] { divide_error_exit(); }, 3, "^Divide error\r\n$"},
    {"final exit writes nothing when the guard is intact", [] { final_exit(0); }, 0, "^$"},
    {"only the low 8 bits of the status count", [] { final_exit(0x1FE); }, 0xFE, "^$"},
    {"a status of 256 ends as 0", [] { final_exit(256); }, 0, "^$"},
    {"changed guard: the message, status unchanged",
     [] {
         corrupt_guard_area();
         final_exit(5);
     },
     5, "^Null pointer assignment\r\n$"},
    {"changed guard after an abnormal end: after the other message",
     [] {
         corrupt_guard_area();
         abnormal_exit();
     },
     3, "^Abnormal program termination\r\nNull pointer assignment\r\n$"},
    {"changed guard after a divide fault",
     [] {
         corrupt_guard_area();
         divide_error_exit();
     },
     3, "^Divide error\r\nNull pointer assignment\r\n$"},
};

TEST(ExitDeathTest, EachEndWritesItsMessagesAndStatus) {
    for (const EndCase& c : end_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(c.end(), ::testing::ExitedWithCode(c.status), c.handle_2);
    }
}

TEST(GuardArea, IsZerosTextZeroAndItsCheckValueIsTheByteSum) {
    std::uint16_t sum = 0;
    for (unsigned char b : guard_area.bytes) sum = static_cast<std::uint16_t>(sum + b);
    EXPECT_EQ(sum, guard_check_value);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(guard_area.bytes[i], 0) << i;
    for (int i = 4; i < 44; ++i) EXPECT_GE(guard_area.bytes[i], ' ') << i;
    EXPECT_EQ(guard_area.bytes[44], 0);
    EXPECT_NE(guard_check_value, 0);  // a zeroed area would not pass for intact
}

TEST(GuardArea, ACheckSeesAChangeAndItsUndoing) {
    EXPECT_TRUE(guard_area_intact());
    unsigned char kept = guard_area.bytes[44];
    guard_area.bytes[44] = 1;  // the final zero byte counts too
    EXPECT_FALSE(guard_area_intact());
    guard_area.bytes[44] = kept;
    EXPECT_TRUE(guard_area_intact());
}

void foreign_fpe_handler(int) {}
void foreign_pipe_handler(int) {}
void foreign_xfsz_handler(int) {}

void install_handler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigaction(signal, &action, nullptr);
}

void (*current_handler(int signal))(int) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

void process_entry(const platform::Fault&) {}

void report_actions_in_place() {
    const char* fpe = current_handler(SIGFPE) == foreign_fpe_handler ? "fpe back" : "fpe ours";
    const char* pipe = current_handler(SIGPIPE) == foreign_pipe_handler ? "pipe back" : "pipe ours";
    const char* xfsz = current_handler(SIGXFSZ) == foreign_xfsz_handler ? "xfsz back" : "xfsz ours";
    char line[40] = {};
    int n = 0;
    for (const char* t : {fpe, ", ", pipe, ", ", xfsz}) {
        for (; *t != 0; ++t) line[n++] = *t;
    }
    if (write(2, line, static_cast<size_t>(n)) < 0) {
    }
}

TEST(ExitDeathTest, FinalExitPutsBackTheActionsTheProcessReplaced) {
    auto run = [] {
        install_handler(SIGFPE, foreign_fpe_handler);
        install_handler(SIGPIPE, foreign_pipe_handler);
        install_handler(SIGXFSZ, foreign_xfsz_handler);
        platform::install_fault_entry(process_entry);
        platform::install_fault_entry(process_entry);  // again: the first replaced action is kept
        platform::keep_failed_writes_from_ending_the_run();
        if (current_handler(SIGPIPE) != SIG_IGN) _exit(10);
        if (current_handler(SIGXFSZ) != SIG_IGN) _exit(12);
        if (platform::previous_sigfpe_action().sa_handler != foreign_fpe_handler) _exit(11);
        exit_probe = report_actions_in_place;
        final_exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^fpe back, pipe back, xfsz back$");
}

volatile sig_atomic_t installed = 0;

// A signal the entry declines would go on to the default action: it ends the child here,
// saying whether the installation was over.
void ending_entry(const platform::Fault&) {
    _exit(installed != 0 ? 0 : 10);
}

// A SIGFPE sent to a starter that had it blocked comes pending with the mask: installing
// the entry drops it instead of delivering it, and leaves SIGFPE unblocked, so that a
// signal sent from then on does reach the entry.
TEST(SigfpeActionDeathTest, APendingSentSignalIsDroppedAndTheNextOneArrives) {
    if (test::emulated) GTEST_SKIP() << "qemu-user cannot hold a sent SIGFPE pending";
    auto run = [] {
        sigset_t fpe;
        sigemptyset(&fpe);
        sigaddset(&fpe, SIGFPE);
        sigprocmask(SIG_BLOCK, &fpe, nullptr);
        kill(getpid(), SIGFPE);
        platform::install_fault_entry(ending_entry);
        installed = 1;
        kill(getpid(), SIGFPE);
        _exit(11);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^$");
}

// The pending signal is dropped by ignoring SIGFPE for a moment: the action kept, and put
// back at the end, is still the one the process started with, not that moment's.
TEST(SigfpeActionDeathTest, ABlockedStartKeepsTheStartingActionToPutBack) {
    auto run = [] {
        install_handler(SIGFPE, foreign_fpe_handler);
        sigset_t fpe;
        sigemptyset(&fpe);
        sigaddset(&fpe, SIGFPE);
        sigprocmask(SIG_BLOCK, &fpe, nullptr);
        platform::install_fault_entry(process_entry);
        if (platform::previous_sigfpe_action().sa_handler != foreign_fpe_handler) _exit(10);
        platform::remove_fault_entry();
        _exit(current_handler(SIGFPE) == foreign_fpe_handler ? 0 : 11);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^$");
}

TEST(SigfpeAction, RestoringIsIdempotentAndKeepsThePreviousAction) {
    struct sigaction before {};
    sigaction(SIGFPE, nullptr, &before);
    platform::install_fault_entry(process_entry);
    struct sigaction during {};
    sigaction(SIGFPE, nullptr, &during);
    EXPECT_EQ(during.sa_sigaction, platform::sigfpe_action);
    EXPECT_NE(during.sa_flags & SA_SIGINFO, 0);
    EXPECT_EQ(platform::previous_sigfpe_action().sa_handler, before.sa_handler);

    platform::remove_fault_entry();
    platform::remove_fault_entry();
    EXPECT_EQ(current_handler(SIGFPE), before.sa_handler);
}

}  // namespace
}  // namespace calc
