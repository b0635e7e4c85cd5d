// Whole runs that end normally with nothing on stderr: the bytes on a disk file and on a
// terminal are then the same, and both are checked.
#include <gtest/gtest.h>

#include "e2e/expected.h"
#include "e2e/harness.h"

namespace {

using namespace calc::e2e;

struct Case {
    const char* name;
    std::string input;
    std::string out;  // stdout on a file, and the whole terminal stream
};

const Case cases[] = {
    // The worked example: ten lines in table order, CR LF line ends, prompts without one.
    {"example", "(1,2)\n(3,4)\n(3,4)\n", transcript(example_ab, example_x)},
    // Carriage returns in the input are dropped: the same run as with bare line feeds.
    {"crlf_input", "(1,2)\r\n(3,4)\r\n(3,4)\r\n", transcript(example_ab, example_x)},
    // One line holding all three numbers answers all three reads; the missing last line end
    // is no trouble.
    {"one_line", "(1,2) (3,4) (3,4)", transcript(example_ab, example_x)},
    // Blanks before every item and empty lines before a number are skipped.
    {"blanks", "\n\n ( 1 , 2 ) \n\t(3,4)\n\n\n( 3 , 4 )\n", transcript(example_ab, example_x)},
    // X = (3, 0): the conjugate's imaginary part is -0, written without a sign; 1 / X keeps
    // the -0 of the conjugate, written as 0 too.
    {"conjugate_of_real", "(1,2)\n(3,4)\n(3,0)\n",
     transcript(example_ab, x_lines("(9, 0)", "(1.732051, 0)", "(3, 0)", "3", "(0.333333, 0)"))},
    // A = (0, 0), B = (2, 0): the zero base with a positive exponent gives (0, 0) and no report.
    {"zero_base_positive_exponent", "(0,0)\n(2,0)\n(3,4)\n",
     transcript(ab_lines("(2, 0)", "(-2, 0)", "(0, 0)", "(0, 0)", "(0, 0)"), example_x)},
    // The square root of (-4, 0) goes through pi / 2 rounded to double: the real part is the
    // unit's cosine of that angle times 2, not 0.
    {"square_root_of_negative", "(1,2)\n(3,4)\n(-4,0)\n",
     transcript(example_ab, x_lines("(16, 0)", "(1.224606e-16, 2)", "(-4, 0)", "4", "(-0.25, 0)"))},
    // (-4, -0): the angle is -pi, so the imaginary part of the root is -2.
    {"square_root_of_negative_minus_zero", "(1,2)\n(3,4)\n(-4,-0)\n",
     transcript(example_ab,
                x_lines("(16, 0)", "(1.224606e-16, -2)", "(-4, 0)", "4", "(-0.25, 0)"))},
    // Empty stdin: all three prompts are written, nothing waits, and every variable keeps
    // its unread value (1, 0).
    {"empty_input", "", transcript(unread_ab, unread_x)},
    // Only blanks and line ends: the same end of input.
    {"only_white_space", " \n\n\t\r\n", transcript(unread_ab, unread_x)},
    // "5,2" for A: A = (5, 0); the comma stops B's read, which fails, so B and X keep
    // (1, 0) although good numbers follow.
    {"lone_real_then_comma", "5,2\n(3,4)\n(3,4)\n",
     transcript(ab_lines("(6, 0)", "(4, 0)", "(5, 0)", "(5, 0)", "(5, 0)"), unread_x)},
    // The lone real "1,2": A = (1, 0), then the same failure for B.
    {"lone_real_one_comma_two", "1,2\n(3,4)\n(3,4)\n", transcript(unread_ab, unread_x)},
    // The shape "(5)" and a lone real with a sign: A = (5, 0), B = (-3.5, 0).
    {"short_shapes", "(5)\n-3.5\n(3,4)\n",
     transcript(ab_lines("(1.5, 0)", "(8.5, 0)", "(-17.5, 0)", "(-1.428571, 0)", "(0.003578, 0)"),
                example_x)},
    // Byte 26 ends the input for good: B's second part meets the end, B and X stay
    // (1, 0), and the numbers after the byte are never read.
    {"byte_26_mid_line",
     "(1,2)\n(3,\x1a"
     "4)\n(3,4)\n",
     transcript(ab_lines("(2, 2)", "(0, 2)", "(1, 2)", "(1, 2)", "(1, 2)"), unread_x)},
    // No words for infinities: "inf" is no number, so A's read fails.
    {"no_infinity_word", "inf\n(3,4)\n(3,4)\n", transcript(unread_ab, unread_x)},
    // No blank between a sign and its digits: "- 5" fails with the sign taken.
    {"blank_after_sign", "- 5\n(3,4)\n(3,4)\n", transcript(unread_ab, unread_x)},
    // A number that spans the end of the 512-byte read area (600 leading zeros), and 600
    // blanks before the next one: the buffer refills in the middle of both.
    {"across_refills",
     cat({"(", std::string(600, '0'), "1,2)", std::string(600, ' '), "(3,4)\n(3,4)\n"}),
     transcript(example_ab, example_x)},
    // "(1 2)" is no complex number: A's read fails and nothing after it is read.
    {"missing_comma", "(1 2)\n(3,4)\n(3,4)\n", transcript(unread_ab, unread_x)},
};

class Dialogue : public testing::TestWithParam<Case> {};

TEST_P(Dialogue, OnFiles) {
    const Case& c = GetParam();
    Result r = run_file(c.input);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ending(r), exited(0));
}

TEST_P(Dialogue, OnTerminal) {
    const Case& c = GetParam();
    Result r = run_terminal(c.input);
    EXPECT_EQ(on_screen(r.out), on_screen(c.out));
    EXPECT_EQ(ending(r), exited(0));
}

INSTANTIATE_TEST_SUITE_P(Runs, Dialogue, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// The program takes no arguments: any that are given change no byte and no status.
TEST(DialogueArguments, AreIgnored) {
    const std::string input = "(1,2)\n(3,4)\n(3,4)\n";
    const std::vector<std::string> args = {"(9,9)", "--help", "-", "", "x"};
    Result plain = run_file(input);
    Result with_args = run_file(input, args);
    EXPECT_EQ(with_args.out, plain.out);
    EXPECT_EQ(with_args.err, plain.err);
    EXPECT_EQ(ending(with_args), ending(plain));
    EXPECT_EQ(on_screen(run_terminal(input, args).out), on_screen(run_terminal(input).out));
}

}  // namespace
