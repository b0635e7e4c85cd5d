#include "streams/drop_byte.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace calc {
namespace {

constexpr char cr = '\r';
constexpr char stop = '\032';

// The reference: whole chunks of 32 up to the first chunk that holds the stop byte, then
// the rest when it is shorter than a chunk and holds none; the dropped byte left out.
Dropped reference(const std::string& in, std::string& kept) {
    kept.clear();
    std::size_t i = 0;
    while (i < in.size()) {
        std::size_t end = std::min(i + 32, in.size());
        if (in.find(stop, i) < end) break;
        for (std::size_t j = i; j < end; ++j)
            if (in[j] != cr) kept += in[j];
        i = end;
    }
    return {i, kept.size()};
}

struct Version {
    const char* name;
    Dropped (*run)(const char* from, char* to, std::size_t n, char dropped, char stop);
};

// Every version this processor can run.
std::vector<Version> versions() {
    std::vector<Version> all{{"bytewise", drop_byte_versions::bytewise}};
#if defined(__SSE2__)
    all.push_back({"sse2", drop_byte_versions::sse2});
    if (drop_byte_versions::shuffles_supported())
        all.push_back({"shuffles", drop_byte_versions::shuffles});
#endif
    return all;
}

// Runs one version in place (to == from) and with the output `shift` bytes below the input,
// as text mode runs it after bytes already dropped; checks against the reference.
void check(const Version& v, const std::string& in, const std::string& what) {
    std::string kept;
    const Dropped expected = reference(in, kept);
    for (std::size_t shift : {std::size_t{0}, std::size_t{1}, std::size_t{17}}) {
        std::string area = std::string(shift, '#') + in + std::string(8, '#');
        Dropped got = v.run(area.data() + shift, area.data(), in.size(), cr, stop);
        ASSERT_EQ(got.scanned, expected.scanned) << v.name << ", " << what << ", shift " << shift;
        ASSERT_EQ(got.kept, expected.kept) << v.name << ", " << what << ", shift " << shift;
        EXPECT_EQ(area.substr(0, got.kept), kept) << v.name << ", " << what << ", shift " << shift;
        // Nothing past what was scanned is touched.
        EXPECT_EQ(area.substr(shift + got.scanned), in.substr(got.scanned) + std::string(8, '#'))
            << v.name << ", " << what << ", shift " << shift;
    }
}

// All different kept bytes, so that a byte out of order or repeated shows.
std::string letters(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('A' + i % 58);
    return s;
}

struct Case {
    const char* what;
    std::string in;
};

std::string times(const std::string& piece, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += piece;
    return s;
}

const Case cases[] = {
    // Nothing, then fewer bytes than a chunk: the last chunk alone, padded.
    {"empty", ""},
    {"one carriage return", "\r"},
    {"short text", "ab\rc"},
    // No carriage return at all: every byte stays.
    {"clean chunks", letters(96)},
    // Only carriage returns: nothing stays.
    {"carriage returns only", std::string(100, cr)},
    // The common line end, in both phases: every other byte stays.
    {"pairs", times("\r\n", 40)},
    {"pairs one byte later", "x" + times("\r\n", 40)},
    // A trailing blank on each line, and other periods that no fixed pattern covers.
    {"blank before each line end", times(" \r\n", 40)},
    {"two returns to a line feed", times("\r\r\n", 30)},
    {"a return between line feeds", times("\r\n\r", 30)},
    {"indented blank lines", times(std::string(78, ' ') + "\r\n", 3)},
    // Text with console line ends.
    {"text lines", times("(1,2)\r\n", 20)},
    // The stop byte in the first, second and last (short) chunk: the chunks before it are
    // done, the rest untouched.
    {"stop in the first chunk", "\r\r" + std::string(1, stop) + times("\r\n", 40)},
    {"stop in the second chunk", times("\r\n", 20) + std::string(1, stop) + times("\r\n", 20)},
    {"stop in the short last chunk", times("a\r", 34) + std::string(1, stop)},
};

TEST(DropByte, TableOfShapes) {
    for (const Version& v : versions())
        for (const Case& c : cases) check(v, c.in, c.what);
}

// A carriage return, and a run of them, at every position and of every length in three
// chunks and a short one (the boundaries of the 8-byte, 16-byte and 32-byte steps).
TEST(DropByte, RunsOfCarriageReturnsAtEveryPlace) {
    const std::size_t n = 100;
    for (const Version& v : versions()) {
        for (std::size_t at = 0; at < n; ++at) {
            for (std::size_t run : {1, 2, 7, 8, 9, 15, 16, 17, 31, 32, 33}) {
                std::string in = letters(n);
                for (std::size_t i = at; i < std::min(n, at + run); ++i) in[i] = cr;
                check(v, in, "run of " + std::to_string(run) + " at " + std::to_string(at));
                // The complement: only one letter in a run of carriage returns.
                std::string inverse(n, cr);
                for (std::size_t i = at; i < std::min(n, at + run); ++i) inverse[i] = 'a';
                check(v, inverse, "letters " + std::to_string(run) + " at " + std::to_string(at));
            }
        }
    }
}

// Every length up to three chunks and a half; the stop byte at every place of them.
TEST(DropByte, EveryLengthAndStopPlace) {
    for (const Version& v : versions()) {
        for (std::size_t n = 0; n <= 112; ++n) {
            std::string in = times("a\r\n", n).substr(0, n);
            check(v, in, "length " + std::to_string(n));
            for (std::size_t at = 0; at < n; ++at) {
                std::string stopped = in;
                stopped[at] = stop;
                check(v, stopped, "stop at " + std::to_string(at) + " of " + std::to_string(n));
            }
        }
    }
}

// Random mixes of carriage returns, line feeds and letters, dense and sparse (a fixed
// seed: the same bytes every run).
TEST(DropByte, RandomMixes) {
    std::mt19937 random(20);
    for (const Version& v : versions()) {
        for (int round = 0; round < 400; ++round) {
            const unsigned percent = round % 100;
            std::string in;
            std::size_t n = random() % 300;
            for (std::size_t i = 0; i < n; ++i)
                in += random() % 100 < percent ? cr : static_cast<char>('a' + random() % 3);
            if (round % 7 == 0 && n > 0) in[random() % n] = stop;
            check(v, in, "round " + std::to_string(round));
        }
    }
}

// The version picked is one of them: the shuffles wherever the processor has them.
TEST(DropByte, ThePickedVersionIsTheBestOfTheProcessor) {
    const std::string in = "a\rb\r\ncd\r";
    std::string picked = in;
    Dropped got = drop_byte_by_chunks(picked.data(), picked.data(), in.size(), cr, stop);
    std::string kept;
    EXPECT_EQ(got.kept, reference(in, kept).kept);
    EXPECT_EQ(picked.substr(0, got.kept), kept);
#if defined(__x86_64__)
    // The compiler's own reading of the processor is the reference.
    EXPECT_EQ(drop_byte_versions::shuffles_supported(), __builtin_cpu_supports("ssse3") != 0);
    EXPECT_STREQ(versions().back().name,
                 drop_byte_versions::shuffles_supported() ? "shuffles" : "sse2");
#endif
}

}  // namespace
}  // namespace calc
