// Whole runs with reports on stderr: math errors that the run survives, and trapped
// floating-point exceptions that end it. On files, stdout holds only what was flushed
// before the end and stderr is separate; on a terminal, both interleave in the order
// written.
#include <gtest/gtest.h>
#include <signal.h>

#include "e2e/expected.h"
#include "e2e/harness.h"
#include "support/emulation.h"

namespace {

using namespace calc::e2e;

struct Case {
    const char* name;
    std::string input;
    std::string file_out;  // stdout on a disk file
    std::string file_err;  // stderr on its own disk file
    std::string terminal;  // stdout and stderr on one terminal
    int status;
};

const std::string prompts_ab = cat({prompt_a, prompt_b});
const std::string zero_base_reports = math_error("log", "SING") + math_error("exp", "OVERFLOW");
const std::string digits_400 = "1" + std::string(399, '0');
const std::string largest = "(1.797693e+308, 0)";
const std::string digits_5000 = "1" + std::string(4999, '0');

const Case cases[] = {
    // B = (0, 0): the quotient divides 0 by 0 (invalid operation) before "A / B = ". On a
    // file only the prompts (flushed by the reads) survive; the three lines are lost.
    {"zero_divisor", "(1,2)\n(0,0)\n(3,4)\n", prompts_ab, fp_fault("Domain"),
     cat({prompts_ab, line(sum, "(1, 2)"), line(difference, "(1, 2)"), line(product, "(0, 0)"),
          fp_fault("Domain")}),
     3},
    // |B| below 1.57e-162: the norm rounds to 0 and -1e-200 / 0 divides by zero.
    {"tiny_divisor", "(1,0)\n(1e-200,1e-200)\n", prompts_ab, fp_fault("Divide by 0"),
     cat({prompts_ab, line(sum, "(1, 1e-200)"), line(difference, "(1, -1e-200)"),
          line(product, "(1e-200, 1e-200)"), fp_fault("Divide by 0")}),
     3},
    // |B| above 1.34e154: rounding the norm to double overflows before any division.
    {"huge_divisor", "(1,0)\n(1e200,1e200)\n", prompts_ab, fp_fault("Overflow"),
     cat({prompts_ab, line(sum, "(1e+200, 1e+200)"), line(difference, "(-1e+200, -1e+200)"),
          line(product, "(1e+200, 1e+200)"), fp_fault("Overflow")}),
     3},
    // A = (0, 0), B = (-1, 0): log(0) reports SING, exp of the largest double reports
    // OVERFLOW, both before the power's label; the run goes on to a normal end.
    {"zero_base_negative_exponent", "(0,0)\n(-1,0)\n(3,4)\n",
     transcript(ab_lines("(-1, 0)", "(1, 0)", "(0, 0)", "(0, 0)", "(1.797693e+308, 0)"), example_x),
     zero_base_reports,
     cat({prompts_ab, line(sum, "(-1, 0)"), line(difference, "(1, 0)"), line(product, "(0, 0)"),
          line(quotient, "(0, 0)"), zero_base_reports, line(power, "(1.797693e+308, 0)"), prompt_x,
          example_x}),
     0},
    // A = (10, 0), B = (400, 0): exp(about 921.03) reports OVERFLOW and gives the largest
    // double.
    {"exp_overflow", "(10,0)\n(400,0)\n(3,4)\n",
     transcript(ab_lines("(410, 0)", "(-390, 0)", "(4000, 0)", "(0.025, 0)", "(1.797693e+308, 0)"),
                example_x),
     math_error("exp", "OVERFLOW"),
     cat({prompts_ab, line(sum, "(410, 0)"), line(difference, "(-390, 0)"),
          line(product, "(4000, 0)"), line(quotient, "(0.025, 0)"), math_error("exp", "OVERFLOW"),
          line(power, "(1.797693e+308, 0)"), prompt_x, example_x}),
     0},
    // A = a 400-digit integer: read as the largest double, no fault. Its logarithm
    // 709.7827... is past exp's bound, so the power reports OVERFLOW and is the largest
    // double again.
    {"largest_base", "(" + digits_400 + ",0)\n(1,0)\n(3,4)\n",
     transcript(ab_lines(largest, largest, largest, largest, largest), example_x),
     math_error("exp", "OVERFLOW"),
     cat({prompts_ab, line(sum, largest), line(difference, largest), line(product, largest),
          line(quotient, largest), math_error("exp", "OVERFLOW"), line(power, largest), prompt_x,
          example_x}),
     0},
    // A = (2, 0), B = (0, 1e17): the power calls sin(about 6.93e16), beyond 2^53; its NaN
    // result traps as an invalid operation before the power's label.
    {"sine_total_loss", "(2,0)\n(0,1e17)\n(3,4)\n", prompts_ab, fp_fault("Domain"),
     cat({prompts_ab, line(sum, "(2, 1e+17)"), line(difference, "(2, -1e+17)"),
          line(product, "(0, 2e+17)"), line(quotient, "(0, -2e-17)"), fp_fault("Domain")}),
     3},
    // X = (1e200, 0): the square's real part 1e400 overflows when rounded, before "square
    // of X = ". X's read flushed everything up to its prompt to the file.
    {"square_overflow", "(1,2)\n(3,4)\n(1e200,0)\n", cat({prompts_ab, example_ab, prompt_x}),
     fp_fault("Overflow"), cat({prompts_ab, example_ab, prompt_x, fp_fault("Overflow")}), 3},
    // X = (0, 0): square, root, conjugate and absolute value are fine; the reciprocal
    // divides -0 by 0.
    {"zero_reciprocal", "(1,2)\n(3,4)\n(0,0)\n", cat({prompts_ab, example_ab, prompt_x}),
     fp_fault("Domain"),
     cat({prompts_ab, example_ab, prompt_x, line(square, "(0, 0)"), line(square_root, "(0, 0)"),
          line(conjugate, "(0, 0)"), line(absolute, "0"), fp_fault("Domain")}),
     3},
    // X = (1e-320, 0), a subnormal: its square root is taken as the number it is
    // (9.999944e-161), not handed back unchanged as if it were a zero; the reciprocal then
    // divides by the norm, which rounds to 0.
    {"subnormal_root", "(1,2)\n(3,4)\n(1e-320,0)\n", cat({prompts_ab, example_ab, prompt_x}),
     fp_fault("Domain"),
     cat({prompts_ab, example_ab, prompt_x, line(square, "(0, 0)"),
          line(square_root, "(9.999944e-161, 0)"), line(conjugate, "(9.999889e-321, 0)"),
          line(absolute, "9.999889e-321"), fp_fault("Domain")}),
     3},
    // X = (1e-310, 1e-310): both parts subnormal, so the angle goes through the quotient of
    // the parts (pi/4) instead of ending the run as if both were zeros.
    {"subnormal_angle", "(1,2)\n(3,4)\n(1e-310,1e-310)\n", cat({prompts_ab, example_ab, prompt_x}),
     fp_fault("Divide by 0"),
     cat({prompts_ab, example_ab, prompt_x, line(square, "(0, 0)"),
          line(square_root, "(1.098684e-155, 4.550899e-156)"),
          line(conjugate, "(1e-310, -1e-310)"), line(absolute, "1.414214e-310"),
          fp_fault("Divide by 0")}),
     3},
    // A real part of 5000 digits: folding the digits overflows the extended range while A
    // is read, so nothing after A's prompt is written.
    {"digit_overflow", "(" + digits_5000 + ",0)\n(3,4)\n(3,4)\n", std::string(prompt_a),
     fp_fault("Overflow"), cat({prompt_a, fp_fault("Overflow")}), 3},
};

class Faults : public testing::TestWithParam<Case> {};

TEST_P(Faults, OnFiles) {
    const Case& c = GetParam();
    Result r = run_file(c.input);
    EXPECT_EQ(r.out, c.file_out);
    EXPECT_EQ(r.err, c.file_err);
    EXPECT_EQ(ending(r), exited(c.status));
}

TEST_P(Faults, OnTerminal) {
    const Case& c = GetParam();
    Result r = run_terminal(c.input);
    EXPECT_EQ(on_screen(r.out), on_screen(c.terminal));
    EXPECT_EQ(ending(r), exited(c.status));
}

INSTANTIATE_TEST_SUITE_P(Runs, Faults, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// A SIGFPE from another process is no trap of the unit: the program hands it to the action
// that was in place before (the default), so it dies by that signal, having written
// nothing more than the prompt it waits behind.
TEST(ForeignSigfpe, IsPassedToThePreviousAction) {
    Launch s;
    s.in = Handle::pipe_in();
    s.out = Handle::terminal();
    Child child(s);
    ASSERT_EQ(child.wait_for_output(prompt_a.size()), prompt_a);
    ASSERT_EQ(kill(child.pid(), SIGFPE), 0);
    Result r = child.finish();
    EXPECT_EQ(ending(r), killed_by(SIGFPE));
    EXPECT_EQ(r.out, prompt_a);
    EXPECT_EQ(calc::test::without_emulator_line(r.err), "");
}

// A SIGFPE sent while the starter had the signal blocked and still pending when the
// program starts belongs to no computation of this run: it is dropped, and the run goes
// on as it would had the signal never been sent.
TEST(ForeignSigfpe, PendingAtTheStartIsDropped) {
    if (calc::test::emulated) GTEST_SKIP() << "qemu-user cannot hold a sent SIGFPE pending";
    if (calc::test::under_node) GTEST_SKIP() << "Node unblocks the signal, which ends it";
    Launch s;
    s.in = Handle::bytes("(1,2)\n(3,4)\n(3,4)\n");
    s.sigfpe_pending = true;
    Result r = run(s);
    EXPECT_EQ(r.out, transcript(example_ab, example_x));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ending(r), exited(0));
}

}  // namespace
