// Every line of a report reaches standard error whatever the handle does meanwhile: a
// non-blocking pipe without room, a signal during a write, a write that fails as
// interrupted, and, on standard input, a signal during the wait for input. The program is watched through /proc so that each
// disturbance hits it while it waits, not before or after: no verdict rests on timing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/expected.h"
#include "e2e/harness.h"
#include "support/emulation.h"

namespace {

using namespace calc::e2e;
using namespace std::chrono_literals;

// B = (0, 0): the quotient is an invalid operation; the run ends with the fault report.
const std::string domain_input = "(1,2)\n(0,0)\n(3,4)\n";
const std::string first_line = "Floating point error: Domain.\r\n";
const std::string report = fp_fault("Domain");
const std::string sample_input = "(1,2)\n(3,4)\n(3,4)\n";
const std::string sample_output = transcript(example_ab, example_x);

std::string proc_file(pid_t pid, const char* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The state letter of /proc/PID/stat: R running, S waiting, Z ended (not yet reaped).
char state_of(pid_t pid) {
    std::string stat = proc_file(pid, "stat");
    std::string::size_type end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() ? stat[end + 2] : 'Z';
}

// A SIGFPE sent to the process that it has still to take: pending and not blocked. (The
// x87 build writes its report inside its SIGFPE entry, where the signal is blocked: one
// sent then stays pending to the end.)
bool sigfpe_on_its_way(pid_t pid) {
    std::istringstream status(proc_file(pid, "status"));
    const unsigned long long bit = 1ull << (SIGFPE - 1);
    bool pending = false;
    bool blocked = false;
    for (std::string line; std::getline(status, line);) {
        auto has_bit = [&] { return (std::stoull(line.substr(7), nullptr, 16) & bit) != 0; };
        if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) pending |= has_bit();
        if (line.rfind("SigBlk:", 0) == 0) blocked = has_bit();
    }
    return pending && !blocked;
}

// Waits (up to the harness's deadline) until the program waits in a system call or has
// ended, with no SIGFPE on its way. False when that never happens.
bool wait_until_waiting_or_gone(pid_t pid) {
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        char state = state_of(pid);
        if ((state == 'S' || state == 'Z') && !sigfpe_on_its_way(pid)) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// Waits until the pipe holds at least `bytes` bytes.
bool wait_until_holding(int read_end, int bytes) {
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        int held = 0;
        if (ioctl(read_end, FIONREAD, &held) == 0 && held >= bytes) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// A pipe of one page (4096 bytes) holding `filler` bytes, its writing end non-blocking
// when asked.
struct SmallPipe {
    int ends[2] = {-1, -1};
    std::string filler;

    SmallPipe(std::size_t filled, bool nonblocking) {
        if (pipe2(ends, O_CLOEXEC) != 0 || fcntl(ends[0], F_SETPIPE_SZ, 4096) != 4096) {
            ADD_FAILURE() << "no pipe of one page";
            return;
        }
        filler.assign(filled, 'z');
        if (write(ends[1], filler.data(), filled) != static_cast<ssize_t>(filled))
            ADD_FAILURE() << "the filler did not fit";
        if (nonblocking) fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    }
    ~SmallPipe() {
        for (int fd : ends)
            if (fd >= 0) close(fd);
    }

    void close_writing_end() {
        close(ends[1]);
        ends[1] = -1;
    }

    // Reads a few bytes at a time until every writer is gone.
    std::string drain_slowly() {
        std::string drained;
        char chunk[8];
        pollfd readable{ends[0], POLLIN, 0};
        while (poll(&readable, 1, 20000) > 0) {
            ssize_t n = read(ends[0], chunk, sizeof chunk);
            if (n == 0 || (n < 0 && errno != EINTR)) break;
            if (n > 0) drained.append(chunk, static_cast<std::size_t>(n));
            std::this_thread::sleep_for(100us);
        }
        return drained;
    }
};

Launch fault_run(int err_fd) {
    Launch launch;
    launch.in = Handle::bytes(domain_input);
    launch.err = Handle::descriptor(err_fd);
    launch.sigfpe_ignored = true;
    return launch;
}

// Standard error a non-blocking pipe with little room: the first line fits, the next
// finds no room and waits until the reader has made some.
struct RoomCase {
    const char* name;
    std::string input;
    std::size_t free_bytes;
    std::string first_line;
    std::string err;
    std::string out;
    int status;
};

const RoomCase room_cases[] = {
    // The fault report: its first line (31 bytes) fits in 40, the second (30) does not.
    {"fault_report", domain_input, 40, first_line, report, cat({prompt_a, prompt_b}), 3},
    // The math error reports of a run that goes on: "log: SING error" (17 bytes) fits in
    // 20, "exp: OVERFLOW error" (21) waits, and the run ends normally after it.
    {"math_error_report", "(0,0)\n(-1,0)\n(3,4)\n", 20, math_error("log", "SING"),
     math_error("log", "SING") + math_error("exp", "OVERFLOW"),
     transcript(ab_lines("(-1, 0)", "(1, 0)", "(0, 0)", "(0, 0)", "(1.797693e+308, 0)"), example_x),
     0},
};

class ReportOnAFullPipe : public testing::TestWithParam<RoomCase> {};

TEST_P(ReportOnAFullPipe, WaitsForRoom) {
    const RoomCase& c = GetParam();
    SmallPipe pipe(4096 - c.free_bytes, true);
    Launch launch = fault_run(pipe.ends[1]);
    launch.in = Handle::bytes(c.input);
    Child child(launch);
    pipe.close_writing_end();
    ASSERT_TRUE(wait_until_holding(pipe.ends[0],
                                   static_cast<int>(4096 - c.free_bytes + c.first_line.size())));
    ASSERT_TRUE(wait_until_waiting_or_gone(child.pid()));
    std::string drained = pipe.drain_slowly();
    Result r = child.finish();
    EXPECT_EQ(drained, pipe.filler + c.err);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(ending(r), exited(c.status));
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportOnAFullPipe, testing::ValuesIn(room_cases),
                         [](const testing::TestParamInfo<RoomCase>& info) {
                             return std::string(info.param.name);
                         });

// A blocking pipe, full to the last byte when the run starts: the first line waits, and a
// SIGFPE from another process (ignored by the one that started the program) interrupts
// that wait; the line is written once room comes, and the second after it.
TEST(ReportDelivery, SurvivesASignalDuringTheFirstWrite) {
    SmallPipe pipe(4096, false);
    Child child(fault_run(pipe.ends[1]));
    pipe.close_writing_end();
    ASSERT_TRUE(wait_until_waiting_or_gone(child.pid()));
    ASSERT_EQ(kill(child.pid(), SIGFPE), 0);
    ASSERT_TRUE(wait_until_waiting_or_gone(child.pid()));
    std::string drained = pipe.drain_slowly();
    Result r = child.finish();
    EXPECT_EQ(drained, pipe.filler + report);
    EXPECT_EQ(ending(r), exited(3));
}

// The same with room for the first line only: the signal comes while the second waits.
TEST(ReportDelivery, SurvivesASignalDuringTheSecondWrite) {
    SmallPipe pipe(4096 - first_line.size(), false);
    Child child(fault_run(pipe.ends[1]));
    pipe.close_writing_end();
    ASSERT_TRUE(wait_until_holding(pipe.ends[0], 4096));
    ASSERT_TRUE(wait_until_waiting_or_gone(child.pid()));
    ASSERT_EQ(kill(child.pid(), SIGFPE), 0);
    ASSERT_TRUE(wait_until_waiting_or_gone(child.pid()));
    std::string drained = pipe.drain_slowly();
    Result r = child.finish();
    EXPECT_EQ(drained, pipe.filler + report);
    EXPECT_EQ(ending(r), exited(3));
}

// Every write the program makes fails once, interrupted (EINTR), before it succeeds:
// strace injects the error into every other write call, so each line's first attempt
// fails. Every line still arrives, once.
struct InterruptedCase {
    const char* name;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

const InterruptedCase interrupted_cases[] = {
    // The fault report: the first line goes through the standard error stream, the second
    // is written by the exit path on its own.
    {"fault_report", domain_input, cat({prompt_a, prompt_b}), report, 3},
    // The math error reports of a run that goes on to its normal end.
    {"math_error_report", "(0,0)\n(-1,0)\n(3,4)\n",
     transcript(ab_lines("(-1, 0)", "(1, 0)", "(0, 0)", "(0, 0)", "(1.797693e+308, 0)"), example_x),
     math_error("log", "SING") + math_error("exp", "OVERFLOW"), 0},
    // The dialogue alone: prompts and results.
    {"dialogue", sample_input, sample_output, "", 0},
};

// Whether strace can trace a child here at all (a container may forbid it).
bool can_trace() {
    Launch probe;
    probe.wrapper = {STRACE_PATH, "-o", "/dev/null", "-e", "trace=write"};
    probe.in = Handle::bytes(sample_input);
    Result r = run(probe);
    return ending(r) == exited(0) && r.out == sample_output;
}

class InterruptedWrites : public testing::TestWithParam<InterruptedCase> {};

TEST_P(InterruptedWrites, LoseNothing) {
    static const bool traceable = can_trace();
    if (!traceable) GTEST_SKIP() << "strace cannot trace a child process here";
    const InterruptedCase& c = GetParam();
    Launch launch;
    launch.wrapper = {STRACE_PATH, "-f", "-o", "/dev/null", "-e", "trace=write",
                      "-e", "inject=write:error=EINTR:when=1+2"};
    launch.in = Handle::bytes(c.input);
    Result r = run(launch);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(ending(r), exited(c.status));
}

INSTANTIATE_TEST_SUITE_P(Runs, InterruptedWrites, testing::ValuesIn(interrupted_cases),
                         [](const testing::TestParamInfo<InterruptedCase>& info) {
                             return std::string(info.param.name);
                         });

// Standard input a non-blocking pipe with nothing in it: the program waits for input, and
// a SIGFPE (ignored by the starter) that interrupts the wait is no end of input: the
// numbers typed after it are read as usual.
TEST(InputWait, SurvivesASignal) {
    Launch launch;
    launch.in = Handle::pipe_in().nonblocking();
    launch.out = Handle::terminal();
    launch.err = Handle::terminal();
    launch.sigfpe_ignored = true;
    Child child(launch);
    ASSERT_EQ(child.wait_for_output(prompt_a.size()), prompt_a);
    ASSERT_TRUE(wait_until_waiting_or_gone(child.pid()));
    ASSERT_EQ(kill(child.pid(), SIGFPE), 0);
    ASSERT_TRUE(wait_until_waiting_or_gone(child.pid()));
    child.write_input(sample_input);
    EXPECT_EQ(child.wait_for_output(sample_output.size()), sample_output);
    Result r = child.finish();
    EXPECT_EQ(r.out, sample_output);
    EXPECT_EQ(ending(r), exited(0));
}

}  // namespace
