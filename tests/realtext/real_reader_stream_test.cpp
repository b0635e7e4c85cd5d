// The real reader on an input stream: the prefix rules and the buffer seen through reads of
// real numbers (the character reads of tests/streams show the same rules on their own).
#include <gtest/gtest.h>

#include <string>

#include "realtext/real_reader.h"
#include "streams/istream.h"
#include "streams/ostream.h"
#include "streams/streambuf.h"
#include "support/memory_streams.h"

namespace calc {
namespace {

using test::InputConsole;
using test::MemoryOutput;

TEST(RealReaderStream, NotGoodStreamReadsNothingAndDoesNotFlush) {
    InputConsole console({"7\n"});
    MemoryOutput output;
    console.in.tie = &output.stream;
    streambuf_put_bytes(output.buf, "B? ", 3);
    set_flags(console.in.state, eof_flag);  // end-of-file alone is enough
    double d = 2.5;
    read_real(console.in, d);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(read_state(console.in.state), unsigned{eof_flag});
    EXPECT_EQ(console.memory.read_calls, 0u);
    EXPECT_EQ(output.memory.write_calls, 0u);
}

TEST(RealReaderStream, BlankLinesBeforeANumberAreSkipped) {
    InputConsole console({"\n", "  \t\n", "\v\f 7\n"});
    MemoryOutput output;
    console.in.tie = &output.stream;
    streambuf_put_bytes(output.buf, "X? ", 3);
    double d = 0;
    read_real(console.in, d);
    EXPECT_EQ(d, 7.0);
    EXPECT_EQ(console.memory.read_calls, 3u);
    EXPECT_EQ(output.written(), "X? ") << "nothing written between the lines";
    EXPECT_TRUE(good(console.in.state));
}

TEST(RealReaderStream, LineOfTwoNumbersServesTwoReads) {
    InputConsole console({"12 34\n", "56\n"});
    double a = 0, b = 0, c = 0;
    read_real(read_real(console.in, a), b);
    EXPECT_EQ(a, 12.0);
    EXPECT_EQ(b, 34.0);
    EXPECT_EQ(console.memory.read_calls, 1u) << "the second read does not wait";
    read_real(console.in, c);
    EXPECT_EQ(c, 56.0);
    EXPECT_EQ(console.memory.read_calls, 2u);
}

// A complex read that meets the end of input: its NUL target goes back in front of the
// read position, which clears end-of-file; the real read then fails on the NUL without
// taking it, and the stream stays failed.
TEST(RealReaderStream, NulPutBackAtTheEndOfInput) {
    InputConsole console({});
    char c = '\0';
    read_char(console.in, c);
    ASSERT_EQ(read_state(console.in.state), unsigned{eof_flag});
    put_back(console.in, c);
    EXPECT_EQ(read_state(console.in.state), 0u) << "end-of-file cleared";
    double d = 2.5;
    read_real(console.in, d);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(read_state(console.in.state), unsigned{fail_flag});
    char after = 'k';
    read_char(console.in, after);
    EXPECT_EQ(after, 'k');
    EXPECT_EQ(console.unread(), std::string(1, '\0'));
}

TEST(RealReaderStream, WithoutABlockReadsOneByteAtATime) {
    InputConsole console({"12 34\n"}, false);
    double a = 0, b = 0;
    read_real(console.in, a);
    EXPECT_EQ(a, 12.0);
    EXPECT_EQ(console.memory.read_calls, 3u) << "1, 2 and the blank that ends the number";
    read_real(console.in, b);
    EXPECT_EQ(b, 34.0);
    EXPECT_EQ(console.unread(), "\n");
}

TEST(RealReaderStream, ByteTwentySixEndsTheInputForGood) {
    InputConsole console({"12\03234\n", "56\n"});  // \032 is byte 26
    double a = 0, b = 0;
    read_real(console.in, a);
    EXPECT_EQ(a, 12.0);
    EXPECT_TRUE(good(console.in.state)) << "the number ended at the end of input";
    read_real(console.in, b);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(read_state(console.in.state), unsigned{eof_flag});
    EXPECT_EQ(console.memory.seek_total, -4);
    EXPECT_EQ(console.memory.read_calls, 1u);
}

}  // namespace
}  // namespace calc
