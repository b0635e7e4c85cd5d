// Whole runs under memory limits. The program makes no heap, and its static data is in
// place before it runs: a data limit of 0 does not stop it.
//
// Under a small stack limit the memory check at start either refuses the run
// ("Abnormal program termination", status 3, nothing else) or the run has all the stack it
// takes: a run the check lets through writes exactly what it writes without a limit, on
// every path, a fault's report and end included.
//
// Address-space randomisation is off, so a run's stack is laid out the same way each time
// and the check's verdict at a limit is fixed. What moves the stack instead is an argument
// (which the program does not read) of 41 bytes more in each of 100 runs: together they
// put the start of the run at every 16-byte step within a page. Each run goes up the
// limits a page at a time, to the lowest that the check lets through, and must be whole
// there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <ostream>
#include <string>

#include "e2e/expected.h"
#include "e2e/harness.h"
#include "support/emulation.h"

namespace {

using namespace calc::e2e;

constexpr unsigned long long page = 4096;
constexpr unsigned long long highest_limit = 1024 * 1024;  // far above any build's need
constexpr int layouts = 100;

Result run_limited(const std::string& input, int layout, unsigned long long stack_limit) {
    Launch launch;
    launch.in = Handle::bytes(input);
    launch.args = {std::string(41 * layout, 'x')};
    launch.fixed_layout = true;
    if (stack_limit != 0) launch.limits = {{RLIMIT_STACK, stack_limit}};
    return run(launch);
}

bool refused(const Result& r) {
    return r.out.empty() && r.err == abnormal_end && r.status == 3;
}

// Under a limit too small for the loader, the process dies before the program's start:
// by SIGSEGV, with nothing written (reached_the_check tells that from a death inside the
// program).
bool died_before_start(const Result& r) {
    return r.out.empty() && r.err.empty() && r.signal == SIGSEGV;
}

// Whether a run that died got as far as the program's start: its last step before the
// check (SIGXFSZ set to ignored) shows in a trace. The tracer runs without the limit;
// prlimit sets it for the program alone. (Where strace cannot trace, no trace shows it,
// and such a death is taken for the loader's.)
bool reached_the_check(const std::string& input, int layout, unsigned long long stack_limit) {
    const char* dir = std::getenv("TMPDIR");
    const std::string trace = std::string(dir && *dir ? dir : "/tmp") +
                              "/complexcalc-stack-trace-" + std::to_string(getpid());
    Launch launch;
    launch.in = Handle::bytes(input);
    launch.args = {std::string(41 * layout, 'x')};
    launch.fixed_layout = true;
    launch.wrapper = {STRACE_PATH, "-o", trace, "-e", "trace=rt_sigaction", "-e", "signal=none",
                      "/usr/bin/prlimit", "--stack=" + std::to_string(stack_limit), "--"};
    run(launch);
    std::ifstream file(trace);
    std::stringstream text;
    text << file.rdbuf();
    unlink(trace.c_str());
    return text.str().find("rt_sigaction(SIGXFSZ, {sa_handler=SIG_IGN") != std::string::npos;
}

bool same_run(const Result& r, const Result& unlimited) {
    return r.out == unlimited.out && r.err == unlimited.err && ending(r) == ending(unlimited);
}

struct Case {
    const char* name;
    std::string input;
};

// Every dialogue that ends by a fault (each trap, from each place in the run where one
// comes), and the two normal ones with the deepest computations.
const Case cases[] = {
    // 0 / 0 in the quotient: invalid operation.
    {"zero_divisor", "(1,2)\n(0,0)\n(3,4)\n"},
    // A norm that rounds to 0: division by zero.
    {"tiny_divisor", "(1,0)\n(1e-200,1e-200)\n"},
    // A norm that overflows when rounded to double.
    {"huge_divisor", "(1,0)\n(1e200,1e200)\n"},
    // The power's sine of a huge argument: the trap from deep inside pow.
    {"sine_total_loss", "(2,0)\n(0,1e17)\n(3,4)\n"},
    // The square of X overflows.
    {"square_overflow", "(1,2)\n(3,4)\n(1e200,0)\n"},
    // The reciprocal of (0, 0).
    {"zero_reciprocal", "(1,2)\n(3,4)\n(0,0)\n"},
    // A subnormal X: the square root of a subnormal, then the reciprocal traps.
    {"subnormal_root", "(1,2)\n(3,4)\n(1e-320,0)\n"},
    // Both parts of X subnormal: the angle's quotient, then division by zero.
    {"subnormal_angle", "(1,2)\n(3,4)\n(1e-310,1e-310)\n"},
    // A real of 5,000 digits overflows while it is read: the trap inside the reader.
    {"digit_overflow", "(1" + std::string(4999, '0') + ",0)\n(3,4)\n(3,4)\n"},
    // Math errors reported and survived: log's SING and exp's OVERFLOW.
    {"zero_base_negative_exponent", "(0,0)\n(-1,0)\n(3,4)\n"},
    // The worked example: the normal end.
    {"worked_example", "(1,2)\n(3,4)\n(3,4)\n"},
};

// A failed row names itself, not its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class UnderStackLimit : public testing::TestWithParam<Case> {};

// In each layout, going up the limits: runs that died before the start, then runs that
// the check refused, then, at the lowest limit it lets through, the whole run.
TEST_P(UnderStackLimit, RefusedOrWhole) {
    if (calc::test::emulated) GTEST_SKIP() << "qemu-user gives the program a stack of its own size";
    const std::string& input = GetParam().input;
    for (int layout = 0; layout < layouts; ++layout) {
        const Result unlimited = run_limited(input, layout, 0);
        bool seen_refusal = false;
        for (unsigned long long limit = 2 * page;; limit += page) {
            ASSERT_LE(limit, highest_limit) << "layout " << layout << ": refused at every limit";
            Result r = run_limited(input, layout, limit);
            if (refused(r)) {
                seen_refusal = true;
                continue;
            }
            if (!seen_refusal && died_before_start(r)) {
                ASSERT_FALSE(reached_the_check(input, layout, limit))
                    << "layout " << layout << ", stack limit " << limit
                    << ": died after the program's start, with nothing written";
                continue;
            }
            ASSERT_TRUE(same_run(r, unlimited))
                << "layout " << layout << ", stack limit " << limit << ": " << ending(r)
                << "\nstdout: " << r.out << "\nstderr: " << r.err;
            break;
        }
    }
}

// A data limit of 0 (the hard limit left as it is, as a shell's ulimit -S -d 0 does): the
// worked example and a trap's report are as without it.
TEST(UnderDataLimit, NoHeapNeeded) {
    for (const char* input : {"(1,2)\n(3,4)\n(3,4)\n", "(1,2)\n(0,0)\n(3,4)\n"}) {
        Launch launch;
        launch.in = Handle::bytes(input);
        launch.limits = {{RLIMIT_DATA, 0}};
        Result r = run(launch);
        EXPECT_TRUE(same_run(r, run_file(input))) << input << ending(r) << "\n" << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogues, UnderStackLimit, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
