#include "streams/istream.h"
#include "streams/ostream.h"
#include "streams/streambuf_input.h"
#include "support/memory_streams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calc {
namespace {

using test::InputConsole;

// An input console tied to an output stream in memory, with the output's size noted at
// every read request of the input.
class TiedConsole : public ::testing::Test {
  protected:
    void tie(InputConsole& console) {
        source = &console.memory;
        watched = Device{this, watched_read, nullptr, console.memory.device.seek, nullptr};
        console.buf.device = &watched;
        console.in.tie = &output.stream;
    }

    void pending(const char* text) {
        streambuf_put_bytes(output.buf, text, std::char_traits<char>::length(text));
    }

    std::string output_text() const { return output.written(); }

    static long watched_read(void* context, char* into, std::size_t n) {
        TiedConsole& self = *static_cast<TiedConsole*>(context);
        self.output_at_read.push_back(self.output.memory.output_size);
        return self.source->device.read(self.source, into, n);
    }

    test::MemoryOutput output;
    MemoryDevice* source = nullptr;
    Device watched{};
    std::vector<std::size_t> output_at_read;
};

TEST_F(TiedConsole, PrefixFlushesTheTieBeforeWaiting) {
    InputConsole console({"7\n"});
    tie(console);
    pending("A? ");
    char c = 0;
    read_char(console.in, c);
    EXPECT_EQ(c, '7');
    EXPECT_EQ(output_text(), "A? ");
    EXPECT_EQ(output_at_read, std::vector<std::size_t>{3}) << "the prompt is out before the read";
}

TEST_F(TiedConsole, NotGoodStreamReadsNothingAndDoesNotFlush) {
    InputConsole console({"7\n"});
    tie(console);
    pending("B? ");
    set_flags(console.in.state, eof_flag);  // end-of-file alone is enough
    char c = 'k';
    read_char(console.in, c);
    EXPECT_EQ(c, 'k');
    EXPECT_EQ(read_state(console.in.state), unsigned{eof_flag});
    EXPECT_EQ(console.memory.read_calls, 0u);
    EXPECT_EQ(output.memory.write_calls, 0u);
}

struct SkipCase {
    const char* what;
    std::vector<std::string> requests;
    char taken;              // the character read after the white space
    std::size_t read_calls;  // requests made up to it
    std::string unread;      // what is read after it, to the end of the input
};

const SkipCase skip_cases[] = {
    // A span that ends exactly at the end of an area: the next area is asked for.
    {"blanks to the end of an area", {std::string(512, ' '), "7\n"}, '7', 2, "\n"},
    // One short of it: the area still holds the character.
    {"blanks to one before the end", {std::string(511, ' ') + "7", "8\n"}, '7', 1, "8\n"},
    // White space over three areas, of every kind of white space.
    {"white space over three areas",
     {std::string(512, '\n'), std::string(512, '\t'), "\v\f\r 7"}, '7', 3, ""},
    // Requests shorter than a chunk, and one that ends with the first character.
    {"short requests", {" ", "\t\n", "  x"}, 'x', 3, ""},
    // The first character after the white space is the only one of its chunk that is not white
    // space; the next blank stays.
    {"character inside a chunk", {std::string(40, ' ') + "x" + std::string(40, ' ')}, 'x', 1,
     std::string(40, ' ')},
};

TEST(InputStream, WhiteSpaceAcrossAreas) {
    for (const SkipCase& c : skip_cases) {
        for (bool with_block : {true, false}) {
            InputConsole console(c.requests, with_block);
            char taken = 0;
            read_char(console.in, taken);
            EXPECT_EQ(taken, c.taken) << c.what;
            if (with_block) {
                EXPECT_EQ(console.memory.read_calls, c.read_calls) << c.what;
            }
            EXPECT_TRUE(good(console.in.state)) << c.what;
            EXPECT_EQ(console.unread(), c.unread)
                << c.what << (with_block ? "" : ", without a block");
        }
    }
}

// Blanks put back in front of the read position are skipped like any others, and the skip
// goes on into the area behind them.
TEST(InputStream, PutBackWhiteSpaceIsSkipped) {
    InputConsole console({"a" + std::string(100, ' ') + "b"});
    char c = 0;
    read_char(console.in, c);
    put_back(console.in, '\t');
    put_back(console.in, ' ');
    read_char(console.in, c);
    EXPECT_EQ(c, 'b');
    EXPECT_EQ(console.memory.read_calls, 1u);
}

TEST(InputStream, EndOfInputWhileSkippingSetsEndOfFile) {
    InputConsole console({" \n", "\t"});
    char c = 'k';
    read_char(console.in, c);
    EXPECT_EQ(c, 'k');
    EXPECT_EQ(read_state(console.in.state), unsigned{eof_flag});
}

TEST(InputStream, ReadErrorCountsAsEndOfInput) {
    InputConsole console({"7\n"});
    console.memory.read_error = true;
    char* next = console.buf.get_next;
    char* end = console.buf.get_end;
    char c = 'k';
    read_char(console.in, c);
    EXPECT_EQ(c, 'k');
    EXPECT_EQ(read_state(console.in.state), unsigned{eof_flag});
    EXPECT_EQ(console.buf.get_next, next);
    EXPECT_EQ(console.buf.get_end, end);
}

TEST(InputStream, PutBackOfAnotherCharacterIsReadNext) {
    InputConsole console({"ab\n"});
    char c = 0;
    read_char(console.in, c);
    put_back(console.in, 'z');
    read_char(console.in, c);
    EXPECT_EQ(c, 'z');
    read_char(console.in, c);
    EXPECT_EQ(c, 'b');
}

// After a refill there is room for 4 characters plus one for each taken, with a block
// and without one alike; the next one fails and is dropped.
TEST(InputStream, PutBackRoomThenFail) {
    for (bool with_block : {true, false}) {
        InputConsole console({"ab\n"}, with_block);
        char c = 0;
        read_char(console.in, c);
        for (char back : {'x', 'y', 'z', 'w', 'v'}) put_back(console.in, back);
        EXPECT_TRUE(good(console.in.state)) << with_block;
        put_back(console.in, 'u');
        EXPECT_EQ(read_state(console.in.state), unsigned{fail_flag}) << with_block;
        put_back(console.in, 't');  // failed: nothing happens at all
        EXPECT_EQ(console.unread(), "vwzyxb\n") << with_block;
    }
}

}  // namespace
}  // namespace calc
