#include "complex/complex_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_streams.h"

namespace calc {
namespace {

using test::bits;
using test::InputConsole;
using test::MemoryOutput;

// A value no input below produces: it shows whether the target was left alone.
constexpr Complex untouched{7, -7};

struct ReadCase {
    const char* what;
    std::string input;
    bool assigned;
    Complex want;  // when assigned
    unsigned state;
    std::string unread;
};

TEST(ReadComplex, InputShapes) {
    const ReadCase cases[] = {
        {"pair", "(1,2)", true, {1, 2}, 0, ""},
        {"blanks before every item", " ( 1 , 2 ) \n", true, {1, 2}, 0, " \n"},
        {"parenthesised real", "(5)\n", true, {5, 0.0}, 0, "\n"},
        {"lone real", "5\n", true, {5, 0.0}, 0, "\n"},
        // The minus sign is put back and read as part of the real.
        {"lone negative real", "-3.5\n", true, {-3.5, 0.0}, 0, "\n"},
        {"rest of the line stays", "(1,2) (3,4)\n", true, {1, 2}, 0, " (3,4)\n"},
        // After the first real comes 2: neither comma nor closing parenthesis.
        {"missing comma", "(1 2)\n", false, {}, bad_flag, ")\n"},
        // The character read after the 2 meets the end of input; c still holds the comma.
        {"end of input inside", "(1,2", false, {}, eof_flag | bad_flag, ""},
        // The first real fails, and the read that follows it leaves c at "(".
        {"missing first real", "(,2)\n", false, {}, fail_flag | bad_flag, ",2)\n"},
        {"second real missing", "(1,)\n", false, {}, fail_flag | bad_flag, ")\n"},
        {"wrong closing character", "(1,2]\n", false, {}, bad_flag, "\n"},
        // The x is put back and the real read fails on it.
        {"not a number", "x\n", false, {}, fail_flag, "x\n"},
        // The NUL that the character read left in c is put back, clearing end-of-file, and
        // the real read fails on it: fail only, the NUL unread.
        {"end of input at once", "", false, {}, fail_flag, std::string(1, '\0')},
        {"only white space", " \n\t", false, {}, fail_flag, std::string(1, '\0')},
    };
    for (const ReadCase& c : cases) {
        InputConsole console({c.input});
        Complex z = untouched;
        read_complex(console.in, z);
        Complex want = c.assigned ? c.want : untouched;
        EXPECT_EQ(bits(z.re), bits(want.re)) << c.what << ": re " << z.re;
        EXPECT_EQ(bits(z.im), bits(want.im)) << c.what << ": im " << z.im;
        EXPECT_EQ(read_state(console.in.state), c.state) << c.what;
        EXPECT_EQ(console.unread(), c.unread) << c.what;
    }
}

TEST(ReadComplex, PairWithoutParenthesesGivesTheRealThenFails) {
    InputConsole console({"1,2\n"});
    Complex a = untouched;
    Complex b = untouched;
    read_complex(console.in, a);
    EXPECT_EQ(bits(a.re), bits(1.0));
    EXPECT_EQ(bits(a.im), bits(0.0));
    EXPECT_TRUE(good(console.in.state));
    // The comma is read, put back, and stops the real.
    read_complex(console.in, b);
    EXPECT_EQ(bits(b.re), bits(untouched.re));
    EXPECT_EQ(bits(b.im), bits(untouched.im));
    EXPECT_EQ(read_state(console.in.state), fail_flag);
    EXPECT_EQ(console.unread(), ",2\n");
}

// After one failed read every later read of the run takes nothing and assigns nothing.
TEST(ReadComplex, AFailedStreamAssignsNothing) {
    InputConsole console({"(1,2)\n"});
    set_flags(console.in.state, fail_flag);
    Complex z = untouched;
    read_complex(console.in, z);
    EXPECT_EQ(bits(z.re), bits(untouched.re));
    EXPECT_EQ(bits(z.im), bits(untouched.im));
    EXPECT_EQ(read_state(console.in.state), fail_flag);
    EXPECT_EQ(console.unread(), "(1,2)\n") << "nothing taken, nothing put back";
}

TEST(WriteComplex, ParenthesesCommaAndBlankWithoutLineEnd) {
    struct {
        const char* what;
        Complex z;
        const char* want;
    } const cases[] = {
        {"integers", {1, 2}, "(1, 2)"},
        {"negative parts", {-5, -2}, "(-5, -2)"},
        {"fractions", {0.44, 0.08}, "(0.44, 0.08)"},
        // The writer shows a negative zero without its sign.
        {"negative zero", {3, -0.0}, "(3, 0)"},
    };
    for (const auto& c : cases) {
        MemoryOutput out;
        write_complex(out.stream, c.z);
        EXPECT_EQ(out.flushed(), c.want) << c.what;
    }
}

}  // namespace
}  // namespace calc
