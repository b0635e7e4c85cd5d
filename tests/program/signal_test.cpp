#include "program/signal.h"

#include <gtest/gtest.h>
#include <alloca.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/signals_posix.h"
#include "runtime/exit.h"
#include "support/emulation.h"
#include "support/fault_fixtures.h"
#include "x87/fp_constants.h"
#include "x87/extended.h"

namespace calc {
namespace {

volatile int one = 1;
volatile int zero = 0;
volatile int minus_one = -1;
volatile int least = INT_MIN;
volatile int quotient = 0;

// The processor's divide instruction with operands the compiler cannot see, so that it
// really runs (and the undefined-behaviour checker leaves the fault to the processor).
__attribute__((noinline, no_sanitize("integer-divide-by-zero", "signed-integer-overflow"))) void
divide(volatile int& dividend, volatile int& divisor) {
    quotient = dividend / divisor;
}

// The process makes and reads its SIGFPE set on the set's words: it must agree with the
// C library's own set functions on every host.
TEST(SigfpeSet, AgreesWithTheLibrarysSetFunctions) {
    sigset_t library;
    sigemptyset(&library);
    sigaddset(&library, SIGFPE);
    sigset_t made = platform::sigfpe_only_set();
    for (int signal = 1; signal < 65; ++signal) {
        if (sigismember(&library, signal) < 0) continue;  // no such signal here
        EXPECT_EQ(sigismember(&made, signal), sigismember(&library, signal)) << signal;
    }
    // And the kernel reads it so: blocking it from an empty mask blocks SIGFPE alone.
    sigset_t none;
    sigemptyset(&none);
    sigset_t before;
    sigset_t blocked;
    sigprocmask(SIG_SETMASK, &none, &before);
    sigprocmask(SIG_BLOCK, &made, nullptr);
    sigprocmask(SIG_SETMASK, &before, &blocked);
    for (int signal = 1; signal < 65; ++signal) {
        if (sigismember(&blocked, signal) < 0) continue;
        EXPECT_EQ(sigismember(&blocked, signal), signal == SIGFPE ? 1 : 0) << signal;
    }

    const struct {
        const char* what;
        bool full;       // starts from the full set rather than the empty one
        int toggled[2];  // signals added to the empty set, or taken from the full one; 0: none
    } cases[] = {
        {"the empty set", false, {0, 0}},
        {"SIGFPE alone", false, {SIGFPE, 0}},
        {"the signals on either side alone", false, {SIGFPE - 1, SIGFPE + 1}},
        {"the full set", true, {0, 0}},
        {"all but SIGFPE", true, {SIGFPE, 0}},
        {"all but the signals on either side", true, {SIGFPE - 1, SIGFPE + 1}},
    };
    for (const auto& c : cases) {
        sigset_t set;
        if (c.full)
            sigfillset(&set);
        else
            sigemptyset(&set);
        for (int signal : c.toggled) {
            if (signal == 0) continue;
            if (c.full)
                sigdelset(&set, signal);
            else
                sigaddset(&set, signal);
        }
        EXPECT_EQ(platform::holds_sigfpe(set), sigismember(&set, SIGFPE) == 1) << c.what;
    }
}

TEST(SigfpeEntryDeathTest, IntegerDivideFaultsEndWithTheDivideError) {
    if (!test::integer_division_faults) GTEST_SKIP() << "integer division does not fault here";
    auto divide_by_zero = [] {
        platform::install_fault_entry(fault_entry);
        divide(one, zero);
    };
    EXPECT_EXIT(divide_by_zero(), ::testing::ExitedWithCode(3), "^Divide error\r\n$");

    // The quotient that does not fit is the same processor fault, where it is one.
    if (!test::integer_quotient_overflow_faults) return;
    auto overflowing_quotient = [] {
        platform::install_fault_entry(fault_entry);
        divide(least, minus_one);
    };
    EXPECT_EXIT(overflowing_quotient(), ::testing::ExitedWithCode(3), "^Divide error\r\n$");
}

// The signal mask survives the start of a process: whoever started it may have left SIGFPE
// blocked. A fault must still reach the entry, and not end the process by the signal.
TEST(SigfpeEntryDeathTest, FaultsAreReportedWhenTheSignalCameBlocked) {
    const struct {
        const char* what;
        bool integer;
        void (*fault)();
        const char* output;
    } cases[] = {
        // The processor's integer divide fault (where integer division faults).
        {"divide by zero", true,
         [] {
             platform::install_fault_entry(fault_entry);
             divide(one, zero);
         },
         "^Divide error\r\n$"},
        // A trap of the unit: 0/0 under the run's settings.
        {"0 / 0 on the unit", false,
         [] { test::run_armed([] { return (Extended)zero / (Extended)zero; }); },
         test::domain_fault_output.c_str()},
    };
    for (const auto& c : cases) {
        if (c.integer && !test::integer_division_faults) continue;
        EXPECT_EXIT(
            {
                sigset_t fpe;
                sigemptyset(&fpe);
                sigaddset(&fpe, SIGFPE);
                sigprocmask(SIG_BLOCK, &fpe, nullptr);
                c.fault();
            },
            ::testing::ExitedWithCode(3), c.output)
            << c.what;
    }
}

// What the previous handler saw, reported by the exit status of the child.
volatile sig_atomic_t calls = 0;
volatile sig_atomic_t seen_signal = 0;
volatile sig_atomic_t seen_code = 0;
volatile sig_atomic_t usr1_blocked = 0;

void plain_handler(int signal) {
    calls = calls + 1;
    seen_signal = signal;
}

void info_handler(int signal, siginfo_t* info, void* context) {
    calls = calls + 1;
    seen_signal = signal;
    seen_code = context != nullptr ? info->si_code : 0;
    sigset_t mask;
    sigprocmask(SIG_BLOCK, nullptr, &mask);
    usr1_blocked = sigismember(&mask, SIGUSR1);
}

void set_previous(struct sigaction action) {
    sigaction(SIGFPE, &action, nullptr);
    platform::install_fault_entry(fault_entry);
}

TEST(SigfpeEntryDeathTest, ForeignSignalGoesToThePreviousHandler) {
    auto plain = [] {
        struct sigaction action {};
        action.sa_handler = plain_handler;
        set_previous(action);
        raise(SIGFPE);
        _exit(calls == 1 && seen_signal == SIGFPE ? 0 : 1);
    };
    EXPECT_EXIT(plain(), ::testing::ExitedWithCode(0), "^$");

    // With its own information, context and blocked signals.
    auto with_info = [] {
        struct sigaction action {};
        action.sa_sigaction = info_handler;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGUSR1);
        set_previous(action);
        raise(SIGFPE);
        _exit(calls == 1 && seen_signal == SIGFPE && seen_code == SI_TKILL && usr1_blocked == 1
                  ? 0
                  : 1);
    };
    EXPECT_EXIT(with_info(), ::testing::ExitedWithCode(0), "^$");

    // Installing the entry twice must not make it its own previous handler.
    auto installed_twice = [] {
        struct sigaction action {};
        action.sa_handler = plain_handler;
        set_previous(action);
        platform::install_fault_entry(fault_entry);
        raise(SIGFPE);
        _exit(calls == 1 ? 0 : 1);
    };
    EXPECT_EXIT(installed_twice(), ::testing::ExitedWithCode(0), "^$");
}

TEST(SigfpeEntryDeathTest, ForeignSignalIsIgnoredWhenItWasIgnored) {
    auto ignored = [] {
        struct sigaction action {};
        action.sa_handler = SIG_IGN;
        set_previous(action);
        raise(SIGFPE);
        kill(getpid(), SIGFPE);
        _exit(7);
    };
    EXPECT_EXIT(ignored(), ::testing::ExitedWithCode(7), "^$");
}

TEST(SigfpeEntryDeathTest, ForeignSignalKillsWhenTheDefaultWasInPlace) {
    auto by_default = [] {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        set_previous(action);
        raise(SIGFPE);
        _exit(7);
    };
    EXPECT_EXIT(by_default(), ::testing::KilledBySignal(SIGFPE), test::nothing_before_the_signal);
}

// With an ignoring action before ours, who raised the signal decides: one sent, whether by
// a process or by the kernel itself (SI_KERNEL, a positive code like the faults' own), is
// ignored and our entry stays; a processor fault puts the old action back, so that the
// fault, repeated when the handler returns, ends the process as it would without us.
TEST(SigfpeEntryDeathTest, AnIgnoredSentSignalLeavesTheEntryAFaultRestoresTheOldAction) {
    const struct {
        const char* what;
        int code;
        int status;  // 0: the entry is still in place, 1: the old action is back
    } cases[] = {
        {"sent by the kernel", SI_KERNEL, 0},
        {"sent by a process", SI_USER, 0},
        {"a floating-point fault", FPE_FLTDIV, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                struct sigaction action {};
                action.sa_handler = SIG_IGN;
                set_previous(action);
                siginfo_t info{};
                info.si_signo = SIGFPE;
                info.si_code = c.code;
                platform::pass_sigfpe_on(SIGFPE, &info, nullptr);
                struct sigaction now {};
                sigaction(SIGFPE, nullptr, &now);
                _exit(now.sa_sigaction == platform::sigfpe_action ? 0 : 1);
            },
            ::testing::ExitedWithCode(c.status), "^$")
            << c.what;
    }
}

// A trap of the unit while the program's fault handler is not armed is no foreign signal
// that may be ignored: resuming would only run into the same trap again and again.
TEST(SigfpeEntryDeathTest, UnitTrapWhileNotArmedEndsAsWithoutTheEntryEvenWhenIgnored) {
    auto trap = [] {
        struct sigaction action {};
        action.sa_handler = SIG_IGN;
        set_previous(action);
        unit::load_control_word(x87::initial_control_word & ~x87::zero_divide_flag);
        volatile Extended one = 1;
        volatile Extended nothing = 0;
        volatile Extended q = one / nothing;
        unit::wait();
        (void)q;
        _exit(7);
    };
    EXPECT_EXIT(trap(), ::testing::KilledBySignal(SIGFPE), test::nothing_before_the_signal);
}

// The bounds of the main thread's stack mapping, from /proc/self/maps; false when absent.
bool main_stack_mapping(std::uintptr_t& start, std::uintptr_t& end) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (!line.ends_with("[stack]")) continue;
        std::istringstream fields(line);
        char dash = 0;
        fields >> std::hex >> start >> dash >> end;
        return dash == '-';
    }
    return false;
}

// The stack held where it is (a limit of its present size) and used up to its last 1 KiB,
// too little for the kernel's signal frame; then a divide fault.
__attribute__((noinline)) void divide_with_the_stack_used_up() {
    std::uintptr_t start = 0, end = 0;
    if (!main_stack_mapping(start, end)) _exit(125);
    struct rlimit no_growth {};
    getrlimit(RLIMIT_STACK, &no_growth);
    no_growth.rlim_cur = end - start;
    if (setrlimit(RLIMIT_STACK, &no_growth) != 0) _exit(126);
    platform::install_fault_entry(fault_entry);
    volatile char here = 0;
    std::uintptr_t room = reinterpret_cast<std::uintptr_t>(&here) - start;
    volatile char* used = static_cast<volatile char*>(alloca(room - 1024));
    used[0] = here;
    divide(one, zero);
}

// A fault at the very end of the stack still reaches the entry and its report: the entry
// runs on a stack of its own.
TEST(SigfpeEntryDeathTest, RunsWhenTheStackHasNoRoomLeft) {
    if (!test::integer_division_faults) GTEST_SKIP() << "integer division does not fault here";
    if (test::emulated) GTEST_SKIP() << "qemu-user gives the program a stack of its own size";
    EXPECT_EXIT(divide_with_the_stack_used_up(), ::testing::ExitedWithCode(3), "^Divide error\r\n$");
}

}  // namespace
}  // namespace calc
