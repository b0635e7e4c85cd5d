// SIGFPE from another process during the program's start. First the one that arrives
// while the program installs its SIGFPE entry: strace queues the signal as the installing
// call enters the kernel, so it is delivered the moment that call returns, before the
// program's next instruction: the narrowest window there is, hit every time, with no
// timing involved. Then a storm of them over the whole run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/expected.h"
#include "e2e/harness.h"
#include "support/emulation.h"

namespace {

using namespace calc::e2e;

const std::string example_input = "(1,2)\n(3,4)\n(3,4)\n";

std::string temp_path(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name + std::to_string(getpid());
}

// The ordinal, among the run's rt_sigaction calls, of the one that installs the program's
// SIGFPE entry: the last handler set for SIGFPE before SIGPIPE is set to ignored (the next
// step of the start), so that a sanitizer runtime's own calls before it do not count.
// 0 when the trace shows no such call; -1 when strace cannot trace a child here.
int entry_installation_ordinal() {
    const std::string trace = temp_path("complexcalc-sigaction-trace-");
    Launch probe;
    probe.wrapper = {STRACE_PATH, "-o", trace, "-e", "trace=rt_sigaction", "-e", "signal=none"};
    probe.in = Handle::bytes(example_input);
    Result r = run(probe);
    std::ifstream file(trace);
    std::vector<std::string> calls;
    for (std::string l; std::getline(file, l);) {
        if (l.starts_with("rt_sigaction(")) calls.push_back(l);
    }
    unlink(trace.c_str());
    if (ending(r) != exited(0)) return -1;
    int entry = 0;
    for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
        if (calls[i].starts_with("rt_sigaction(SIGPIPE, {sa_handler=SIG_IGN")) return entry;
        if (calls[i].starts_with("rt_sigaction(SIGFPE, {sa_handler=0x")) entry = i + 1;
    }
    return 0;
}

struct Case {
    const char* name;
    bool sigfpe_ignored;  // the action the program replaces: ignored, or the default
    std::string out;
    std::string err;
    std::string end;
};

const Case cases[] = {
    // The default action before: the signal goes on to it, as it would had it come just
    // after the installation, and ends the run before the first prompt.
    {"default_action_before", false, "", "", killed_by(SIGFPE)},
    // Ignored before: ignored, and the run goes on to its normal end.
    {"ignored_before", true, transcript(example_ab, example_x), "", exited(0)},
};

// A failed row names itself, not its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SigfpeDuringInstallation : public testing::TestWithParam<Case> {};

TEST_P(SigfpeDuringInstallation, EndsAsIfItCameJustAfter) {
    if (calc::test::emulated) GTEST_SKIP() << "strace would trace the emulator's calls";
    static const int ordinal = entry_installation_ordinal();
    if (ordinal < 0) GTEST_SKIP() << "strace cannot trace a child process here";
    ASSERT_GT(ordinal, 0) << "no installation of the SIGFPE entry seen under strace";
    const Case& c = GetParam();
    Launch launch;
    launch.wrapper = {STRACE_PATH, "-o", "/dev/null", "-e", "trace=rt_sigaction",
                      "-e", "inject=rt_sigaction:signal=SIGFPE:when=" + std::to_string(ordinal)};
    launch.in = Handle::bytes(example_input);
    launch.sigfpe_ignored = c.sigfpe_ignored;
    // A program that sends the signal to itself for ever is ended at the deadline; the CPU
    // limit ends it too, should the tracer's end leave it running untraced.
    launch.timeout = std::chrono::seconds(30);
    launch.limits = {{RLIMIT_CPU, 20}};
    Result r = run(launch);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(ending(r), c.end);
}

INSTANTIATE_TEST_SUITE_P(Runs, SigfpeDuringInstallation, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// A storm: SIGFPE ignored at exec, as a shell may leave it, and sent without a pause from
// the moment the program runs to its end, so that one arrives at every step of the start,
// the installation of the entry included. Every run is whole.
TEST(SigfpeStorm, FromTheStartToTheEndLeavesTheRunWhole) {
    if (calc::test::emulated) GTEST_SKIP() << "a storm of signals kills qemu-user itself";
    const int runs = 20;
    for (int i = 0; i < runs; ++i) {
        Launch launch;
        launch.in = Handle::bytes(example_input);
        launch.sigfpe_ignored = true;
        launch.timeout = std::chrono::seconds(30);
        Child child(launch);
        siginfo_t info{};
        const auto give_up = std::chrono::steady_clock::now() + launch.timeout;
        while (std::chrono::steady_clock::now() < give_up) {
            kill(child.pid(), SIGFPE);
            info.si_pid = 0;
            if (waitid(P_PID, static_cast<id_t>(child.pid()), &info, WEXITED | WNOHANG | WNOWAIT) ==
                    0 &&
                info.si_pid != 0)
                break;
        }
        Result r = child.finish();
        ASSERT_EQ(r.out, transcript(example_ab, example_x)) << "run " << i << ": " << ending(r);
        ASSERT_EQ(r.err, "") << "run " << i;
        ASSERT_EQ(ending(r), exited(0)) << "run " << i;
    }
}

}  // namespace
