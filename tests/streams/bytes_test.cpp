#include "streams/bytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace calc {
namespace {

// Every length up to three chunks of 32 and a half, so that a byte of interest falls in
// the 32-byte steps, the 16-byte step, the overlapping last load and the short path.
constexpr std::size_t longest = 112;

struct SearchCase {
    const char* what;
    char filler;  // the bytes that do not stop the search
    char stop;    // the byte that stops it
    std::size_t (*search)(const char*, std::size_t);
};

const SearchCase search_cases[] = {
    // Either byte of the pair stops the text-mode scan: a carriage return ...
    {"find_either_byte, first of the pair", 'a', '\r',
     [](const char* p, std::size_t n) { return find_either_byte(p, n, '\r', '\032'); }},
    // ... and byte 26.
    {"find_either_byte, second of the pair", 'a', '\032',
     [](const char* p, std::size_t n) { return find_either_byte(p, n, '\r', '\032'); }},
    // Zeros end at a one.
    {"span_of_byte", '0', '1',
     [](const char* p, std::size_t n) { return span_of_byte(p, n, '0'); }},
    // White space ends at the first other byte.
    {"white_space_span", ' ', 'x', white_space_span},
};

TEST(Bytes, SearchStopsAtTheFirstByteOfInterestAtEveryPosition) {
    for (const SearchCase& c : search_cases) {
        for (std::size_t n = 0; n <= longest; ++n) {
            std::string bytes(n, c.filler);
            EXPECT_EQ(c.search(bytes.data(), n), n) << c.what << ": none in " << n;
            for (std::size_t at = 0; at < n; ++at) {
                bytes.assign(n, c.filler);
                bytes[at] = c.stop;
                if (at + 1 < n) bytes[at + 1] = c.stop;  // a second one changes nothing
                EXPECT_EQ(c.search(bytes.data(), n), at) << c.what << ": at " << at << " of " << n;
            }
        }
    }
}

// The searches never look at a byte beyond the n given: a stopping byte right after them
// does not count.
TEST(Bytes, SearchEndsAtTheLengthGiven) {
    for (std::size_t n = 0; n <= longest; ++n) {
        std::string bytes(n, ' ');
        bytes += "x";
        EXPECT_EQ(white_space_span(bytes.data(), n), n) << n;
    }
}

struct WhiteSpaceCase {
    unsigned char byte;
    bool white;
};

const WhiteSpaceCase white_space_cases[] = {
    {8, false},    // below tab
    {9, true},     // tab
    {10, true},    // line feed
    {11, true},    // vertical tab
    {12, true},    // form feed
    {13, true},    // carriage return
    {14, false},   // above carriage return
    {31, false},   // below blank
    {32, true},    // blank
    {33, false},   // above blank
    {0, false},    // NUL
    {137, false},  // 9 + 128: the high bit does not fold into the range
    {160, false},  // 32 + 128
    {255, false},  // 9 - 10, wrapped round
};

// Each byte value on both paths: among 40 blanks (the 32-byte step) and among 3 (the
// short path).
TEST(Bytes, WhiteSpaceIsBlankAndTabToCarriageReturn) {
    for (const WhiteSpaceCase& c : white_space_cases) {
        for (std::size_t n : {40u, 3u}) {
            std::string bytes(n, ' ');
            bytes[1] = static_cast<char>(c.byte);
            EXPECT_EQ(white_space_span(bytes.data(), n), c.white ? n : 1)
                << int{c.byte} << " in " << n;
        }
    }
}

TEST(Bytes, CopyMarkingCopiesAndMarksTheByte) {
    const char from[] = "ab\ncdefgh\nijklmn\n";
    char into[16] = {};
    EXPECT_EQ(copy_16_marking(into, from, '\n'), (1u << 2) | (1u << 9));
    EXPECT_EQ(std::string(into, 16), std::string(from, 16));
    char half[8] = {};
    EXPECT_EQ(copy_8_marking(half, from + 8, '\n'), 1u << 1) << "only the eight bytes count";
    EXPECT_EQ(std::string(half, 8), std::string(from + 8, 8));
}

}  // namespace
}  // namespace calc
