// Output fields: the prefix step (failed streams, the tie), fill and adjustment, the bad
// flag on refused characters, and the suffix step that flushes after each write.
#include "streams/ostream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/memory_streams.h"

namespace calc {
namespace {

using test::MemoryOutput;

TEST(OutputField, FieldIsPrefixThenBody) {
    MemoryOutput s;
    write_field(s.stream, "1.5", 3, "-", 1);
    write_text(s.stream, ", ");
    write_field(s.stream, "2", 1, nullptr, 0);
    EXPECT_EQ(s.held(), "-1.5, 2");
    EXPECT_EQ(s.memory.write_calls, 0u);  // a file-like stream holds everything
    EXPECT_TRUE(good(s.stream.state));
}

TEST(OutputField, FillAndAdjustment) {
    struct Case {
        std::uint32_t adjustment;
        std::int16_t width;
        char fill;
        const char* prefix;
        const char* body;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, ' ', "-", "12", "-12"},                   // the system's settings: no fill
        {0, 6, ' ', "-", "12", "   -12"},                // right: fill before the prefix
        {left_format, 6, ' ', "-", "12", "-12   "},      // left: fill after the body
        {internal_format, 6, '*', "-", "12", "-***12"},  // internal: between prefix and body
        {0, 2, ' ', "-", "12", "-12"},                   // width below the field: no fill
        {0, 4, '0', "", "", "0000"},                     // an empty field is all fill
    };
    for (const Case& c : cases) {
        MemoryOutput s;
        s.stream.format.flags |= c.adjustment;
        s.stream.format.width = c.width;
        s.stream.format.fill = c.fill;
        write_field(s.stream, c.body, std::strlen(c.body), c.prefix, std::strlen(c.prefix));
        EXPECT_EQ(s.held(), c.text) << c.text;
        EXPECT_EQ(s.stream.format.width, 0) << c.text;  // the width served one field only
    }
}

TEST(OutputField, UnitBufferedStreamFlushesAfterEveryField) {
    MemoryOutput s({.unit_buffered = true});
    write_text(s.stream, "Enter A: ");
    EXPECT_EQ(s.written(), "Enter A: ");
    write_field(s.stream, "5", 1, "-", 1);
    EXPECT_EQ(s.written(), "Enter A: -5");
    EXPECT_EQ(s.memory.write_calls, 2u);  // prefix and body of a field go out together
}

TEST(OutputField, EmptyTextStillFlushesAUnitBufferedStream) {
    MemoryOutput s({.unit_buffered = true});
    streambuf_put_bytes(s.buf, "held", 4);
    write_text(s.stream, "");
    EXPECT_EQ(s.written(), "held");
}

TEST(OutputField, FailedStreamWritesNothingAndDoesNotFlush) {
    for (unsigned flag : {fail_flag, bad_flag, hard_failure_flag}) {
        MemoryOutput s({.unit_buffered = true});
        streambuf_put_bytes(s.buf, "held", 4);
        set_flags(s.stream.state, flag);
        write_text(s.stream, "more");
        EXPECT_EQ(s.memory.write_calls, 0u) << flag;
        EXPECT_EQ(s.held(), "held") << flag;
    }
}

TEST(OutputField, EndOfFileAloneIsNoFailure) {
    MemoryOutput s({.unit_buffered = true});
    set_flags(s.stream.state, eof_flag);
    write_text(s.stream, "x");
    EXPECT_EQ(s.written(), "x");
}

TEST(OutputField, RefusedCharactersSetBadAndLaterWritesWriteNothing) {
    MemoryOutput s;
    std::string area(512, 'a');
    write_text(s.stream, area.c_str());  // fills the put area exactly
    ASSERT_TRUE(good(s.stream.state));
    s.refuse();
    write_text(s.stream, "b");
    EXPECT_EQ(read_state(s.stream.state), unsigned{bad_flag});
    std::size_t calls = s.memory.write_calls;

    s.memory.write_limit = static_cast<std::size_t>(-1);  // the handle would take them now
    write_text(s.stream, "c");
    write_field(s.stream, "1", 1, "-", 1);
    EXPECT_EQ(s.memory.write_calls, calls);
    EXPECT_EQ(s.memory.output_size, 0u);
}

TEST(OutputField, RefusedPrefixLeavesTheBodyUnwritten) {
    MemoryOutput s;
    std::string area(512, 'a');
    write_text(s.stream, area.c_str());
    s.refuse();
    write_field(s.stream, "25", 2, "-", 1);
    EXPECT_EQ(read_state(s.stream.state), unsigned{bad_flag});
    EXPECT_EQ(s.memory.write_calls, 1u);  // one refused request, none for the body
}

TEST(OutputField, FailedUnitBufferedFlushSetsBad) {
    MemoryOutput s({.unit_buffered = true});
    s.refuse();
    write_text(s.stream, "lost");
    EXPECT_EQ(read_state(s.stream.state), unsigned{bad_flag});
    EXPECT_EQ(s.held(), "lost");  // kept for a later flush
}

// The suffix step flushes only a stream that has not failed: text refused on its way in
// (bad set) is not offered to the handle a second time by the suffix.
TEST(OutputField, SuffixDoesNotFlushAStreamThatFailedOnTheWay) {
    for (bool text : {true, false}) {
        MemoryOutput s({.unit_buffered = true});
        s.refuse();
        std::string body(600, 'a');  // more than the area: room is made once, and refused
        if (text)
            write_text(s.stream, body.c_str());
        else
            write_field(s.stream, body.c_str(), body.size(), "-", 1);
        EXPECT_EQ(read_state(s.stream.state), unsigned{bad_flag}) << text;
        EXPECT_EQ(s.memory.write_calls, 1u) << (text ? "text" : "field");
    }
}

TEST(OutputField, TieIsFlushedInThePrefixStep) {
    MemoryOutput tie;
    MemoryOutput s;
    s.stream.tie = &tie.stream;
    write_text(tie.stream, "prompt");
    EXPECT_EQ(tie.written(), "");
    write_text(s.stream, "x");
    EXPECT_EQ(tie.written(), "prompt");
    EXPECT_EQ(s.written(), "");  // the stream itself is not flushed
}

TEST(OutputField, TieIsNotFlushedByAFailedStream) {
    MemoryOutput tie;
    MemoryOutput s;
    s.stream.tie = &tie.stream;
    write_text(tie.stream, "prompt");
    set_flags(s.stream.state, fail_flag);
    write_text(s.stream, "x");
    EXPECT_EQ(tie.memory.write_calls, 0u);
}

TEST(OutputField, RefusedTieFlushMarksTheTieOnly) {
    MemoryOutput tie;
    MemoryOutput s;
    s.stream.tie = &tie.stream;
    write_text(tie.stream, "prompt");
    tie.refuse();
    write_text(s.stream, "x");
    EXPECT_EQ(read_state(tie.stream.state), unsigned{bad_flag});
    EXPECT_TRUE(good(s.stream.state));
    EXPECT_EQ(s.held(), "x");
}

TEST(OutputFlush, WritesPendingAndSetsBadOnFailure) {
    MemoryOutput s;
    write_text(s.stream, "a\n");
    EXPECT_TRUE(flush(s.stream));
    EXPECT_EQ(s.written(), "a\r\n");

    write_text(s.stream, "b");
    s.refuse();
    EXPECT_FALSE(flush(s.stream));
    EXPECT_EQ(read_state(s.stream.state), unsigned{bad_flag});
}

}  // namespace
TEST(OutputField, TextLongerThanTheRoomLeftGoesOutAreaByArea) {
    MemoryOutput s;
    std::string first(500, 'a');
    std::string second(600, 'b');
    write_text(s.stream, first.c_str());
    EXPECT_EQ(s.memory.write_calls, 0u);
    // 12 bytes still fit; the area goes out only when the 13th needs room.
    write_text(s.stream, second.c_str());
    std::string all = first + second;
    EXPECT_EQ(s.written() + s.held(), all);
    EXPECT_EQ(s.held().size(), all.size() - 2 * area_size);
    EXPECT_TRUE(good(s.stream.state));

    // Refused in the middle of a text: bad, and what did not fit stays out.
    MemoryOutput r;
    write_text(r.stream, first.c_str());
    r.refuse();
    write_text(r.stream, second.c_str());
    EXPECT_EQ(r.held(), first + std::string(12, 'b'));
    EXPECT_TRUE(has_failed(r.stream.state));
}

}  // namespace calc
