// The output side of a stream buffer: when pending characters reach the handle, what a
// refused write leaves behind, and a buffer that has no block.
#include <gtest/gtest.h>

#include <string>

#include "streams/streambuf.h"
#include "support/memory_streams.h"

namespace calc {
namespace {

// A stream buffer on an output device in memory, created by each test.
class StreamBufOutput : public ::testing::Test, public test::OutputDevice {
  protected:
    void create(bool with_block = true) {
        streambuf_create_on(buf, memory.device, with_block ? block : nullptr);
    }

    void put_many(std::size_t n, char c = 'x') {
        for (std::size_t i = 0; i < n; ++i) ASSERT_NE(streambuf_put(buf, c), end_of_input);
    }

    std::size_t pending() const { return static_cast<std::size_t>(buf.put_next - buf.put_base); }

    char block[block_size] = {};
    StreamBuf buf;
};

TEST_F(StreamBufOutput, CreationLeavesEveryAreaEmptyAtByte4) {
    create();
    char* start = block + putback_room;
    EXPECT_EQ(buf.block, block);
    EXPECT_EQ(buf.put_base, start);
    EXPECT_EQ(buf.put_next, start);
    EXPECT_EQ(buf.put_end, start);
    EXPECT_EQ(buf.get_next, start);
    EXPECT_EQ(buf.get_end, start);
    EXPECT_EQ(buf.device, &memory.device);
    EXPECT_FALSE(buf.text_input.end_mark);
}

TEST_F(StreamBufOutput, WithoutBlockInputUsesTheSpareBytes) {
    create(false);
    EXPECT_EQ(buf.put_base, nullptr);
    EXPECT_EQ(buf.put_next, nullptr);
    EXPECT_EQ(buf.put_end, nullptr);
    EXPECT_EQ(buf.get_next, buf.spare + putback_room);
    EXPECT_EQ(buf.get_end, buf.spare + putback_room);
}

TEST_F(StreamBufOutput, FirstPutSetsTheWholeWorkingArea) {
    create();
    EXPECT_EQ(streambuf_put(buf, 'a'), 'a');
    EXPECT_EQ(buf.put_base, block + 4);
    EXPECT_EQ(buf.put_next, block + 5);
    EXPECT_EQ(buf.put_end, block + block_size);
    EXPECT_EQ(memory.write_calls, 0u);  // nothing was pending, so nothing was written
}

TEST_F(StreamBufOutput, PutAnswersTheCharacterAsUnsigned) {
    create();
    EXPECT_EQ(streambuf_put(buf, '\xff'), 255);  // never mistaken for the end-of-input answer
    EXPECT_EQ(streambuf_put(buf, '\0'), 0);
}

TEST_F(StreamBufOutput, The513thPutWritesThe512PendingFirst) {
    create();
    put_many(512, 'a');
    EXPECT_EQ(memory.output_size, 0u);
    EXPECT_EQ(streambuf_put(buf, 'b'), 'b');
    EXPECT_EQ(written(), std::string(512, 'a'));
    EXPECT_EQ(buf.put_base, block + 4);
    EXPECT_EQ(pending(), 1u);
    EXPECT_EQ(block[4], 'b');
}

TEST_F(StreamBufOutput, PendingLineEndsReachTheHandleAsCrLf) {
    create();
    streambuf_put_bytes(buf, "1\n2\n", 4);
    ASSERT_TRUE(streambuf_flush(buf));
    EXPECT_EQ(written(), "1\r\n2\r\n");
}

TEST_F(StreamBufOutput, RefusedWriteKeepsThePendingCharactersForLater) {
    create();
    put_many(512, 'a');
    memory.write_limit = 0;
    EXPECT_EQ(streambuf_put(buf, 'b'), end_of_input);
    // Area and pending characters as they were; 'b' was not stored.
    EXPECT_EQ(buf.put_base, block + 4);
    EXPECT_EQ(buf.put_next, block + block_size);
    EXPECT_EQ(buf.put_end, block + block_size);
    EXPECT_FALSE(streambuf_flush(buf));

    memory.write_limit = static_cast<std::size_t>(-1);
    EXPECT_EQ(streambuf_put(buf, 'c'), 'c');
    EXPECT_EQ(written(), std::string(512, 'a'));
    ASSERT_TRUE(streambuf_flush(buf));
    EXPECT_EQ(written(), std::string(512, 'a') + "c");
}

TEST_F(StreamBufOutput, PartlyTakenCharactersAreNotOfferedTwice) {
    create();
    std::string text;
    for (int i = 0; i < 512; ++i) text += static_cast<char>('a' + i % 26);
    streambuf_put_bytes(buf, text.data(), text.size());
    memory.write_limit = 200;
    EXPECT_FALSE(streambuf_flush(buf));
    EXPECT_EQ(pending(), 312u);

    memory.write_limit = static_cast<std::size_t>(-1);
    ASSERT_TRUE(streambuf_flush(buf));
    EXPECT_EQ(written(), text);  // each character exactly once, in order
}

TEST_F(StreamBufOutput, PutBytesFillsTheAreaThenPutsOneAtATime) {
    struct Case {
        std::size_t before;  // characters pending before the bytes
        std::size_t count;   // bytes put
        std::size_t written;  // reaching the handle while they are put
        std::size_t pending;  // left in the area afterwards
    };
    const Case cases[] = {
        {0, 0, 0, 0},         // no bytes changes nothing
        {0, 512, 0, 512},     // the first character sets the area; they fit exactly
        {0, 600, 512, 88},    // a fresh buffer has no room: the first 512 are written
        {100, 412, 0, 512},   // copied straight into the remaining room
        {500, 30, 512, 18},   // 12 copied, then the 13th put makes room
        {1, 1100, 1024, 77},  // two full areas on the way
    };
    for (const Case& c : cases) {
        memory.output_size = 0;
        create();
        put_many(c.before);
        const std::string bytes(c.count, 'r');
        EXPECT_EQ(streambuf_put_bytes(buf, bytes.data(), bytes.size()), c.count);
        EXPECT_EQ(memory.output_size, c.written) << c.before << "+" << c.count;
        EXPECT_EQ(pending(), c.pending) << c.before << "+" << c.count;
    }
}

TEST_F(StreamBufOutput, PutBytesAnswersTheCountTakenWhenRefused) {
    create();
    memory.write_limit = 0;
    const std::string bytes(600, 'r');
    EXPECT_EQ(streambuf_put_bytes(buf, bytes.data(), bytes.size()), 512u);
    EXPECT_EQ(pending(), 512u);
}

TEST_F(StreamBufOutput, FlushWritesOnlyWhenCharactersArePending) {
    create();
    EXPECT_TRUE(streambuf_flush(buf));
    EXPECT_EQ(memory.write_calls, 0u);
    streambuf_put_bytes(buf, "abc", 3);
    EXPECT_TRUE(streambuf_flush(buf));
    EXPECT_EQ(written(), "abc");
    EXPECT_EQ(pending(), 0u);
    EXPECT_EQ(buf.put_end, block + block_size);  // the emptied area is the whole working area
    std::size_t calls = memory.write_calls;
    EXPECT_TRUE(streambuf_flush(buf));
    EXPECT_EQ(memory.write_calls, calls);
}

TEST_F(StreamBufOutput, WithoutBlockEachPutGoesOutOnItsOwn) {
    create(false);
    EXPECT_EQ(streambuf_put(buf, 'a'), 'a');
    EXPECT_EQ(streambuf_put(buf, '\n'), '\n');
    EXPECT_EQ(written(), "a\r\n");
    EXPECT_EQ(memory.write_calls, 2u);
    EXPECT_TRUE(streambuf_flush(buf));  // nothing is ever held
    EXPECT_EQ(memory.write_calls, 2u);

    memory.write_limit = memory.output_size;
    EXPECT_EQ(streambuf_put(buf, 'b'), end_of_input);
}

TEST_F(StreamBufOutput, WithoutBlockARunGoesOutAtOnce) {
    create(false);
    EXPECT_EQ(streambuf_put_bytes(buf, "log: SING error\n", 16), 16u);
    EXPECT_EQ(written(), "log: SING error\r\n");
    EXPECT_EQ(memory.write_calls, 1u);

    memory.write_limit = memory.output_size + 5;
    EXPECT_EQ(streambuf_put_bytes(buf, "exp: OVERFLOW error\n", 20), 5u);
}

TEST_F(StreamBufOutput, ReleaseWritesWhatIsPendingAndLeavesNoBlock) {
    create();
    streambuf_put_bytes(buf, "end\n", 4);
    streambuf_release(buf);
    EXPECT_EQ(written(), "end\r\n");
    EXPECT_EQ(buf.block, nullptr);
    EXPECT_EQ(buf.put_next, nullptr);
    // Still usable, one character at a time, and never on the released block.
    EXPECT_EQ(streambuf_put(buf, '!'), '!');
    EXPECT_EQ(written(), "end\r\n!");
}

TEST_F(StreamBufOutput, ReleaseAfterRefusedWriteOffersThePendingAgain) {
    create();
    streambuf_put_bytes(buf, "abc", 3);
    memory.write_limit = 0;
    EXPECT_FALSE(streambuf_flush(buf));
    memory.write_limit = static_cast<std::size_t>(-1);
    streambuf_release(buf);
    EXPECT_EQ(written(), "abc");
}

TEST_F(StreamBufOutput, CreatedBufferObtainsAndFreesItsOwnBlock) {
    streambuf_create(buf, memory.device);
    ASSERT_NE(buf.block, nullptr);
    EXPECT_EQ(buf.put_base, buf.block + 4);
    EXPECT_EQ(buf.get_end, buf.block + 4);
    streambuf_put_bytes(buf, "held", 4);
    EXPECT_EQ(memory.output_size, 0u);
    streambuf_release(buf);  // run under a leak checker, this also shows the block is freed
    EXPECT_EQ(written(), "held");
    EXPECT_EQ(buf.block, nullptr);
}

}  // namespace
TEST_F(StreamBufOutput, OnlyTwoBlocksAreHandedOutAndAReleasedOneComesBack) {
    StreamBuf first;
    StreamBuf second;
    streambuf_create(first, memory.device);
    streambuf_create(second, memory.device);
    ASSERT_NE(first.block, nullptr);
    ASSERT_NE(second.block, nullptr);
    EXPECT_NE(first.block, second.block);

    // None free: the third buffer works without a block, each character going out at once.
    streambuf_create(buf, memory.device);
    EXPECT_EQ(buf.block, nullptr);
    EXPECT_EQ(streambuf_put_bytes(buf, "a\n", 2), 2u);
    EXPECT_EQ(written(), "a\r\n");
    streambuf_release(buf);

    char* freed = first.block;
    streambuf_release(first);
    streambuf_create(buf, memory.device);
    EXPECT_EQ(buf.block, freed);
    streambuf_release(buf);
    streambuf_release(second);
}

}  // namespace calc
