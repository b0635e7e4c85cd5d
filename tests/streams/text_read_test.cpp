#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "streams/text_read.h"
#include "support/memory_streams.h"

namespace calc {
namespace {

// Handle 0 over requests like typed lines.
struct Handle : test::InputDevice {
    explicit Handle(std::vector<std::string> requests) : InputDevice(std::move(requests)) {}

    // Requests of n bytes until one delivers nothing; `last` is that final answer.
    std::vector<std::string> deliveries(std::size_t n, long& last) {
        std::vector<std::string> got;
        char into[512];
        for (int i = 0; i < 16; ++i) {
            last = text_read(memory.device, input, into, n);
            if (last <= 0) break;
            got.emplace_back(into, static_cast<std::size_t>(last));
        }
        return got;
    }

    TextInput input;
};

using Lines = std::vector<std::string>;

struct TranslationCase {
    const char* what;
    Lines requests;
    std::size_t n;
    Lines delivered;
    long seek_total;
    bool end_mark;
};

// \032 is byte 26.
const TranslationCase translation_cases[] = {
    // The console's line end becomes a single line feed.
    {"pair in one request", {"12\r\n"}, 512, {"12\n"}, 0, false},
    // The line feed of a split pair is fetched by one more read of one byte.
    {"pair split across requests", {"12\r", "\n34\n"}, 512, {"12\n", "34\n"}, 0, false},
    // A carriage return anywhere is dropped, not only before a line feed.
    {"carriage return inside a line", {"1\r2\r\n"}, 512, {"12\n"}, 0, false},
    // A split carriage return at the end of input: nothing takes its place.
    {"carriage return at the end", {"12\r"}, 512, {"12"}, 0, false},
    // A request shorter than the line: the byte fetched for a trailing carriage return
    // still fits within the n bytes asked for.
    {"short requests", {"abc\r\n"}, 2, {"ab", "c\n"}, 0, false},
    {"one-byte request of a carriage return", {"\r\n"}, 1, {"\n"}, 0, false},
    // Byte 26 mid-line: what came before it is delivered, the four bytes from it to the
    // end of the request go back to the handle, and the next line is never read.
    {"byte 26 mid-line", {"12\03234\n", "56\n"}, 512, {"12"}, -4, true},
    // Byte 26 first: nothing to deliver, and no retry.
    {"byte 26 first", {"\x1a\n", "7\n"}, 512, {}, -2, true},
    // A carriage return just before byte 26 is dropped as usual.
    {"carriage return before byte 26", {"7\r\x1a"}, 512, {"7"}, -1, true},
    // The byte fetched for a split carriage return is delivered whatever its value: a 26
    // there is data, not the end of the input ...
    {"byte 26 fetched for a split pair", {"7\r", "\0328"}, 512, {"7\x1a", "8"}, 0, false},
    // ... and a second carriage return there is delivered too.
    {"carriage return fetched for a split pair", {"7\r", "\r\n"}, 512, {"7\r", "\n"}, 0, false},
};

TEST(TextRead, TranslatesRequests) {
    for (const TranslationCase& c : translation_cases) {
        Handle h(c.requests);
        long last = 99;
        EXPECT_EQ(h.deliveries(c.n, last), c.delivered) << c.what;
        EXPECT_EQ(last, 0) << c.what;
        EXPECT_EQ(h.memory.seek_total, c.seek_total) << c.what;
        EXPECT_EQ(h.memory.seek_calls, c.seek_total != 0 ? 1u : 0u) << c.what;
        EXPECT_EQ(h.input.end_mark, c.end_mark) << c.what;
    }
}

std::string repeated(const char* piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// A carriage return in front of each byte of the text.
std::string returns_between(const std::string& text) {
    std::string paired;
    for (char c : text) {
        paired += '\r';
        paired += c;
    }
    return paired;
}

// A request of 70 bytes is scanned in two chunks of 32 and six bytes one by one: a
// carriage return or byte 26 at each position of it, in a chunk or after them.
TEST(TextRead, CarriageReturnOrByte26AtEveryPosition) {
    constexpr std::size_t length = 70;
    const std::string others(length - 1, 'a');
    for (std::size_t at = 0; at < length; ++at) {
        std::string line(length, 'a');
        line[at] = '\r';
        Handle cr({line, "z"});
        long last = 99;
        // Dropped; in the last byte, one more read fetches the byte that takes its place.
        Lines expected = at + 1 < length ? Lines{others, "z"} : Lines{others + "z"};
        EXPECT_EQ(cr.deliveries(512, last), expected) << "carriage return at " << at;

        line[at] = '\032';
        Handle end({line, "z"});
        Lines before = at > 0 ? Lines{std::string(at, 'a')} : Lines{};
        EXPECT_EQ(end.deliveries(512, last), before) << "byte 26 at " << at;
        EXPECT_EQ(end.memory.seek_total, -static_cast<long>(length - at)) << "byte 26 at " << at;
        EXPECT_TRUE(end.input.end_mark) << "byte 26 at " << at;
    }
}

// The same behind a carriage return in the first byte: the scan stops there, and the chunks
// that follow meet the second carriage return, or byte 26, at each position of their own.
TEST(TextRead, SecondCarriageReturnOrByte26AtEveryPosition) {
    constexpr std::size_t length = 70;
    for (std::size_t at = 1; at < length; ++at) {
        std::string line = "\r" + std::string(length - 1, 'a');
        line[at] = '\r';
        Handle cr({line, "z"});
        long last = 99;
        const std::string others(length - 2, 'a');
        Lines expected = at + 1 < length ? Lines{others, "z"} : Lines{others + "z"};
        EXPECT_EQ(cr.deliveries(512, last), expected) << "carriage return at " << at;

        line[at] = '\032';
        Handle end({line, "z"});
        Lines before = at > 1 ? Lines{std::string(at - 1, 'a')} : Lines{};
        EXPECT_EQ(end.deliveries(512, last), before) << "byte 26 at " << at;
        EXPECT_EQ(end.memory.seek_total, -static_cast<long>(length - at)) << "byte 26 at " << at;
    }
}

struct ChunkCase {
    const char* what;
    Lines requests;
    Lines delivered;
    long seek_total;
};

const ChunkCase chunk_cases[] = {
    // Blank lines with console line ends: every other byte is kept.
    {"pairs", {repeated("\r\n", 40)}, {std::string(40, '\n')}, 0},
    // The same one byte later: the carriage returns stand at the odd bytes of each chunk.
    {"pairs after one byte", {"x" + repeated("\r\n", 40)}, {"x" + std::string(40, '\n')}, 0},
    // A carriage return before every byte of a text: the chunks' other bytes, all
    // different, keep their order ...
    {"returns before each byte", {returns_between("abcdefghijklmnopqrstuvwxyzABCDEFGHIJ")},
     {"abcdefghijklmnopqrstuvwxyzABCDEFGHIJ"}, 0},
    // ... also one more carriage return in front, after which the second chunk has its
    // carriage returns at the odd bytes.
    {"returns at the odd bytes of a chunk",
     {"\r" + returns_between("abcdefghijklmnopqrstuvwxyzABCDEFGHIJ")},
     {"abcdefghijklmnopqrstuvwxyzABCDEFGHIJ"}, 0},
    // Two carriage returns to a line feed: no fixed pattern, byte by byte within the chunk.
    {"two returns to a line feed", {repeated("\r\r\n", 30)}, {std::string(30, '\n')}, 0},
    // Lines of text with console line ends.
    {"text lines", {repeated("(1,2)\r\n", 10)}, {repeated("(1,2)\n", 10)}, 0},
    // Byte 26 in the second chunk of pairs: the first chunk is packed, the rest stops there.
    {"byte 26 among pairs", {repeated("\r\n", 20) + "\032" + repeated("\r\n", 20)},
     {std::string(20, '\n')}, -41},
    // A pair split at the end of the second chunk: the carriage return in the last byte
    // fetches its line feed with one more read.
    {"pair split at the end of a chunk", {repeated("\r\n", 31) + "x\r", "\n7"},
     {std::string(31, '\n') + "x\n", "7"}, 0},
};

TEST(TextRead, ChunksOfPairsAndOtherMixes) {
    for (const ChunkCase& c : chunk_cases) {
        Handle h(c.requests);
        long last = 99;
        EXPECT_EQ(h.deliveries(512, last), c.delivered) << c.what;
        EXPECT_EQ(h.memory.seek_total, c.seek_total) << c.what;
    }
}

TEST(TextRead, EndMarkHoldsForGood) {
    Handle h({"1\x1a", "2\n", "3\n"});
    char into[512];
    ASSERT_EQ(text_read(h.memory.device, h.input, into, 512), 1);
    std::size_t reads = h.memory.read_calls;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(text_read(h.memory.device, h.input, into, 512), 0);
    EXPECT_EQ(h.memory.read_calls, reads) << "the handle is not asked again";
}

TEST(TextRead, OnlyCarriageReturnsAreRetried) {
    // The trailing one fetches one more byte, finds the end, and the whole request is
    // retried: three reads, then the end of input.
    Handle h({"\r\r"});
    char into[512];
    EXPECT_EQ(text_read(h.memory.device, h.input, into, 512), 0);
    EXPECT_EQ(h.memory.read_calls, 3u);
}

TEST(TextRead, PassesAnErrorOn) {
    Handle h({"12\n"});
    h.memory.read_error = true;
    char into[512];
    EXPECT_EQ(text_read(h.memory.device, h.input, into, 512), -1);
    EXPECT_FALSE(h.input.end_mark);
}

// ---- passing over white space --------------------------------------------------------

// A device in front of another that writes down every call: what was asked, what came.
struct Recorder : test::Pinned {
    explicit Recorder(const Device* device) : inner(device) {}
    const Device* inner;
    std::string log;
    Device device{this, read, nullptr, seek, nullptr};

    static long read(void* context, char* into, std::size_t n) {
        auto* r = static_cast<Recorder*>(context);
        long got = r->inner->read(r->inner->context, into, n);
        r->log += "read " + std::to_string(n) + ": " + std::to_string(got) + "; ";
        return got;
    }
    static void seek(void* context, long offset) {
        auto* r = static_cast<Recorder*>(context);
        r->inner->seek(r->inner->context, offset);
        r->log += "seek " + std::to_string(offset) + "; ";
    }
};

bool white(char c) {
    return c == ' ' || (c >= 9 && c <= 13);
}

struct Outcome {
    long answer;
    std::string delivered;
    std::string calls;
    bool end_mark;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "{" << o.answer << ", \"" << o.delivered << "\", " << o.calls << ", "
               << o.end_mark << "}";
}

// What a reader passing over white space gets from text_read: requests until one delivers
// a byte that is not white space (or nothing), and the bytes from that one on.
Outcome by_text_read(const std::vector<std::string>& requests, std::size_t n, bool error) {
    Handle h(requests);
    h.memory.read_error = error;
    Recorder r(&h.memory.device);
    char into[512];
    for (;;) {
        long got = text_read(r.device, h.input, into, n);
        if (got <= 0) return {got, "", r.log, h.input.end_mark};
        std::size_t p = 0;
        while (p < static_cast<std::size_t>(got) && white(into[p])) ++p;
        if (p < static_cast<std::size_t>(got))
            return {got - static_cast<long>(p), std::string(into + p, into + got), r.log,
                    h.input.end_mark};
    }
}

Outcome past_white_space(const std::vector<std::string>& requests, std::size_t n, bool error) {
    Handle h(requests);
    h.memory.read_error = error;
    Recorder r(&h.memory.device);
    char into[512];
    std::size_t start = 99;
    long got = text_read_past_white_space(r.device, h.input, into, n, start);
    std::string delivered = got > 0 ? std::string(into + start, into + start + got) : "";
    return {got, delivered, r.log, h.input.end_mark};
}

struct SkipCase {
    const char* what;
    Lines requests;
    std::size_t n;
    bool error;
};

const SkipCase skip_cases[] = {
    // Blank lines with console line ends, then a number.
    {"blank lines", {" \r\n", "\t\r\n", "   \r\n", "(1,2)\r\n"}, 512, false},
    // White space, then the number in the same request, with a carriage return inside it.
    {"number after white space", {"  \r\n\r 1\r2\r\n"}, 512, false},
    // A split pair: the byte fetched for the carriage return is white space, so the
    // next request is made ...
    {"split pair, line feed fetched", {"  \r", "\n", "x\n"}, 512, false},
    // ... or it is not, and it is all that is delivered.
    {"split pair, a digit fetched", {"  \r", "7\n"}, 512, false},
    // A fetched 26 is data, not the end of the input.
    {"split pair, byte 26 fetched", {" \r", "\0327"}, 512, false},
    // A fetched carriage return is white space like any other.
    {"split pair, carriage return fetched", {" \r", "\r\n", "5"}, 512, false},
    // Byte 26 after white space: the rest goes back to the handle, the input ends.
    {"byte 26 after white space", {"  \03212\n"}, 512, false},
    // Only carriage returns, request after request.
    {"carriage returns only", {"\r\r\r", "\r", "9"}, 512, false},
    // The input ends inside white space.
    {"end of input", {"  \r\n", " "}, 512, false},
    // A device error ends it too.
    {"error", {"  \n"}, 512, true},
    // One byte per request, as without a block.
    {"one byte at a time", {" \r\n\r\n\t7"}, 1, false},
    {"one byte, a split pair", {"\r", "x"}, 1, false},
    // Requests shorter than the white space.
    {"short requests", {std::string(40, ' ') + "\r\n" + std::string(40, '\r') + "ab"}, 16, false},
};

TEST(TextRead, PassingOverWhiteSpaceAsksTheDeviceAsTextReadDoes) {
    for (const SkipCase& c : skip_cases)
        EXPECT_EQ(past_white_space(c.requests, c.n, c.error),
                  by_text_read(c.requests, c.n, c.error))
            << c.what;
}

TEST(TextRead, PassingOverWhiteSpaceAfterTheEndMark) {
    Handle h({"\0321\n", "2\n"});
    char into[512];
    EXPECT_EQ(text_read(h.memory.device, h.input, into, 512), 0);
    std::size_t reads = h.memory.read_calls;
    std::size_t start = 99;
    EXPECT_EQ(text_read_past_white_space(h.memory.device, h.input, into, 512, start), 0);
    EXPECT_EQ(h.memory.read_calls, reads) << "the handle is not asked again";
}

}  // namespace
}  // namespace calc
