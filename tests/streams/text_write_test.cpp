// Text-mode writes: line feeds become CR LF, the translation area is handed out whenever it
// holds 128 bytes or more, and a short request ends the write with the count of source
// bytes taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "streams/text_write.h"

namespace calc {
namespace {

using namespace std::string_literals;

// Records every request, and takes at most `limit` bytes in all (or reports an error).
struct RecordingDevice {
    std::string taken;
    std::vector<std::size_t> requests;
    std::size_t limit = std::string::npos;
    bool error = false;
    Device device{this, nullptr, write, nullptr, nullptr};

    static long write(void* context, const char* from, std::size_t n) {
        auto& self = *static_cast<RecordingDevice*>(context);
        self.requests.push_back(n);
        if (self.error) return -1;
        std::size_t room = self.limit - self.taken.size();
        std::size_t count = n < room ? n : room;
        self.taken.append(from, count);
        return static_cast<long>(count);
    }
};

std::string lines(std::size_t n, const std::string& line) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += line;
    return s;
}

TEST(TextWrite, TranslatesLineEndsInAreasOf128) {
    struct Case {
        std::string in;
        std::string out;
        std::vector<std::size_t> requests;
    };
    const std::string x127(127, 'x');
    const Case cases[] = {
        // Nothing to write: no request at all.
        {"", "", {}},
        // What is left goes out at the end.
        {"abc", "abc", {3}},
        // A line feed gets a carriage return before it.
        {"a\nb\n", "a\r\nb\r\n", {6}},
        // A carriage return of its own stays as it is, and gets no second line feed.
        {"\r\n\r", "\r\r\n\r", {4}},
        // No other byte is changed, NUL and byte 26 included.
        {"\x1a\t\0\xff"s, "\x1a\t\0\xff"s, {4}},
        // A full area is written at once; nothing is left for the end.
        {std::string(128, 'x'), std::string(128, 'x'), {128}},
        // The 129th byte starts a new area.
        {std::string(129, 'x'), std::string(129, 'x'), {128, 1}},
        // A line end at the 128th byte carries the area to 129 before it is written.
        {x127 + "\n" + "y", x127 + "\r\ny", {129, 1}},
        // 64 line feeds fill an area exactly: 200 of them split 128, 128, 128, 16.
        {std::string(200, '\n'), lines(200, "\r\n"), {128, 128, 128, 16}},
        // Areas break wherever 128 is reached, in the middle of a line too.
        {lines(50, "12345\n"), lines(50, "12345\r\n"), {128, 128, 94}},
    };
    for (const Case& c : cases) {
        RecordingDevice d;
        EXPECT_EQ(text_write(d.device, c.in.data(), c.in.size()), c.in.size()) << c.in;
        EXPECT_EQ(d.taken, c.out) << c.in;
        EXPECT_EQ(d.requests, c.requests) << c.in;
    }
}

TEST(TextWrite, ShortRequestEndsTheWriteWithTheSourceBytesTaken) {
    struct Case {
        std::string in;
        std::size_t limit;
        std::size_t answer;
        std::size_t requests;
    };
    const Case cases[] = {
        // Nothing taken.
        {"abc", 0, 0, 1},
        // Part of the bytes taken.
        {"abcdef", 4, 4, 1},
        // The carriage return before a line feed was taken, the line feed was not: the
        // line feed does not count.
        {"ab\ncd", 3, 2, 1},
        // Both bytes of the line end taken: the line feed counts.
        {"ab\ncd", 4, 3, 1},
        // A carriage return of the source counts on its own.
        {"a\r\n", 2, 2, 1},
        // The first area went out in full, the second short: no third request is made.
        {std::string(300, 'x'), 200, 200, 2},
        // Line ends in a later area: 64 line feeds in the first, 10 of the second's.
        {std::string(100, '\n'), 128 + 21, 74, 2},
    };
    for (const Case& c : cases) {
        RecordingDevice d;
        d.limit = c.limit;
        EXPECT_EQ(text_write(d.device, c.in.data(), c.in.size()), c.answer) << c.in;
        EXPECT_EQ(d.requests.size(), c.requests) << c.in;
    }
}

TEST(TextWrite, DeviceErrorTakesNothing) {
    RecordingDevice d;
    d.error = true;
    const std::string text(300, 'x');
    EXPECT_EQ(text_write(d.device, text.data(), text.size()), 0u);
    EXPECT_EQ(d.requests.size(), 1u);  // the error ends the write
}

}  // namespace
// The requests a byte-at-a-time translation makes: the area goes out whenever it holds
// 128 bytes or more, and at the end.
std::vector<std::string> requests_one_at_a_time(const std::string& source) {
    std::vector<std::string> requests;
    std::string area;
    for (char c : source) {
        if (c == '\n') area += '\r';
        area += c;
        if (area.size() >= 128) {
            requests.push_back(area);
            area.clear();
        }
    }
    if (!area.empty()) requests.push_back(area);
    return requests;
}

TEST(TextWrite, LineFeedsAtEveryPlaceOfAWordAndOfTheArea) {
    // Line feeds every `gap` bytes, shifted by `offset`, over lengths that end each of the
    // first three areas anywhere: the requests are those of one byte at a time.
    for (std::size_t gap = 1; gap <= 17; ++gap) {
        for (std::size_t offset = 0; offset < gap; ++offset) {
            for (std::size_t length : {1u, 7u, 8u, 9u, 126u, 127u, 128u, 129u, 300u, 391u}) {
                std::string source;
                for (std::size_t k = 0; k < length; ++k)
                    source += (k % gap == offset) ? '\n' : static_cast<char>('a' + k % 26);
                std::vector<std::string> expected = requests_one_at_a_time(source);
                RecordingDevice d;
                ASSERT_EQ(text_write(d.device, source.data(), source.size()), source.size());
                std::string all;
                for (const std::string& r : expected) all += r;
                EXPECT_EQ(d.taken, all) << gap << " " << offset << " " << length;
                ASSERT_EQ(d.requests.size(), expected.size()) << gap << " " << offset << " " << length;
                for (std::size_t r = 0; r < expected.size(); ++r)
                    EXPECT_EQ(d.requests[r], expected[r].size()) << gap << " " << offset << " " << length;
            }
        }
    }
}

}  // namespace calc
