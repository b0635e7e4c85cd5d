#include "dialogue/dialogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "streams/standard.h"
#include "support/memory_streams.h"

namespace calc {
namespace {

using test::bits;

// The standard streams on memory as on a console, the input split into typed lines.
class Dialogue : public ::testing::Test {
  protected:
    void run(const std::string& input) {
        std::vector<std::string> lines;  // one request each
        std::size_t from = 0;
        while (from < input.size()) {
            std::size_t end = input.find('\n', from);
            end = end == std::string::npos ? input.size() : end + 1;
            lines.push_back(input.substr(from, end - from));
            from = end;
        }
        console.emplace(std::move(lines));

        prepare_complex_zero();
        run_dialogue();
        flush(standard_output);
    }
    std::string transcript() const { return console->screen.written(); }

    std::optional<test::ConsoleStreams> console;
};

const std::string prompt_a = "Enter complex number A in the form (real,imag): ";
const std::string prompt_b = "Enter complex number B in the form (real,imag): ";
const std::string prompt_x = "Enter complex number X in the form (real,imag): ";

TEST_F(Dialogue, TheTenResultsOfOneRun) {
    run("(1,2)\n(3,4)\n(3,4)\n");
    EXPECT_EQ(transcript(), prompt_a + prompt_b +
                                "A + B = (4, 6)\r\n"
                                "A - B = (-2, -2)\r\n"
                                "A * B = (-5, 10)\r\n"
                                "A / B = (0.44, 0.08)\r\n"
                                "A raised to the power B = (0.12901, 0.033924)\r\n" +
                                prompt_x +
                                "square of X = (-7, 24)\r\n"
                                "square root of X = (2, 1)\r\n"
                                "conjugate of X = (3, -4)\r\n"
                                "absolute value of X = 5\r\n"
                                "reciprocal value of X = (0.12, -0.16)\r\n");
}

// Every variable whose read fails keeps (1, 0), for which every result is defined: the run
// writes all prompts and all lines and waits for no more input.
TEST_F(Dialogue, EndOfInputAtTheFirstPrompt) {
    run("");
    EXPECT_EQ(transcript(), prompt_a + prompt_b +
                                "A + B = (2, 0)\r\n"
                                "A - B = (0, 0)\r\n"
                                "A * B = (1, 0)\r\n"
                                "A / B = (1, 0)\r\n"
                                "A raised to the power B = (1, 0)\r\n" +
                                prompt_x +
                                "square of X = (1, 0)\r\n"
                                "square root of X = (1, 0)\r\n"
                                "conjugate of X = (1, 0)\r\n"
                                "absolute value of X = 1\r\n"
                                "reciprocal value of X = (1, 0)\r\n");
    EXPECT_EQ(console->input.memory.read_calls, 1u) << "the failed stream asks the device no more";
}

// The math error reports of the power come after the previous line and before its label:
// each value is computed in full before its label is written.
TEST_F(Dialogue, ReportsOfAComputationPrecedeItsLabel) {
    run("(0,0)\n(-1,0)\n(3,0)\n");
    const std::string t = transcript();
    const std::string power =
        "A / B = (0, 0)\r\n"
        "log: SING error\r\n"
        "exp: OVERFLOW error\r\n"
        "A raised to the power B = (1.797693e+308, 0)\r\n";
    EXPECT_NE(t.find(power), std::string::npos) << t;
    // The conjugate's -0 imaginary part is written without a sign.
    EXPECT_NE(t.find("conjugate of X = (3, 0)\r\n"), std::string::npos) << t;
}

TEST_F(Dialogue, ZeroBaseWithPositiveExponentIsZeroWithoutReport) {
    run("(0,0)\n(2,0)\n(1,0)\n");
    const std::string t = transcript();
    EXPECT_NE(t.find("A * B = (0, 0)\r\nA / B = (0, 0)\r\nA raised to the power B = (0, 0)\r\n"),
              std::string::npos)
        << t;
    EXPECT_EQ(t.find("error"), std::string::npos) << t;
}

TEST(Square, IsTheProductOfTheCopyWithItself) {
    Complex z = square(Complex{3, 4});
    EXPECT_EQ(bits(z.re), bits(-7.0));
    EXPECT_EQ(bits(z.im), bits(24.0));
    // Imaginary part 0*(-2) + (-2)*0 = -0 + -0: the sign of the zero shows the formula.
    z = square(Complex{-2, 0.0});
    EXPECT_EQ(bits(z.re), bits(4.0));
    EXPECT_EQ(bits(z.im), bits(-0.0));
}

}  // namespace
}  // namespace calc
