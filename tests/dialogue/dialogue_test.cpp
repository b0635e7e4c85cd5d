#include "dialogue/dialogue.h"

#include <gtest/gtest.h>

#include <string>

#include "complex/memory_streams.h"
#include "streams/standard.h"

namespace calc {
namespace {

using testing::bits;

// The standard streams on memory: input split into typed lines, and standard output and
// standard error on one device, as on a console. Standard output is unit-buffered, like
// on a console, so the device shows every write in the order the dialogue made it.
class Dialogue : public ::testing::Test {
  protected:
    void run(const std::string& input) {
        text = input;
        line_count = 0;
        for (std::size_t i = 0; i < text.size() && line_count < 8; ++i)
            if (text[i] == '\n') line_ends[line_count++] = i + 1;
        in_memory.input = text.data();
        in_memory.input_size = text.size();
        in_memory.request_ends = line_ends;
        in_memory.request_count = line_count;
        memory_device_attach(in_memory);
        out_memory.output = output;
        out_memory.output_capacity = sizeof output;
        out_memory.character_device = true;
        memory_device_attach(out_memory);

        streambuf_create_on(in_buf, in_memory.device, in_block);
        streambuf_create_on(out_buf, out_memory.device, out_block);
        streambuf_create_on(err_buf, out_memory.device, nullptr);
        standard_input = InputStream{};
        standard_input.buf = &in_buf;
        standard_output = OutputStream{};
        standard_output.buf = &out_buf;
        standard_output.format.flags |= unit_buffered_format;
        standard_error = OutputStream{};
        standard_error.buf = &err_buf;
        standard_input.tie = &standard_output;

        prepare_complex_zero();
        run_dialogue();
        flush(standard_output);
    }
    std::string transcript() const { return std::string(output, out_memory.output_size); }

    void TearDown() override {
        standard_input = InputStream{};
        standard_output = OutputStream{};
        standard_error = OutputStream{};
    }

    std::string text;
    std::size_t line_ends[8] = {};
    std::size_t line_count = 0;
    MemoryDevice in_memory;
    MemoryDevice out_memory;
    char output[4096] = {};
    char in_block[block_size] = {};
    char out_block[block_size] = {};
    StreamBuf in_buf;
    StreamBuf out_buf;
    StreamBuf err_buf;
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
    EXPECT_EQ(in_memory.read_calls, 1u) << "the failed stream asks the device no more";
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
