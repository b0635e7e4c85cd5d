// The formatted print of the error reports: the exact bytes on the handle, and how the line
// is cut into writes.
#include <gtest/gtest.h>

#include <string>

#include "streams/formatted_print.h"
#include "streams/ostream.h"
#include "support/memory_streams.h"

namespace calc {
namespace {

using test::MemoryOutput;

struct PrintCase {
    const char* format;
    const char* texts[2];
    int count;
    const char* bytes;
    std::size_t writes;
};

const PrintCase print_cases[] = {
    // The fault report: literal, inserted word, literal with the line end as CR LF.
    {"Floating point error: %s.\n", {"Domain"}, 1, "Floating point error: Domain.\r\n", 3},
    {"Floating point error: %s.\n",
     {"Divide by 0"},
     1,
     "Floating point error: Divide by 0.\r\n",
     3},
    // The math error report: two insertions, the first with no literal before it.
    {"%s: %s error\n", {"log", "SING"}, 2, "log: SING error\r\n", 4},
    {"%s: %s error\n", {"exp", "OVERFLOW"}, 2, "exp: OVERFLOW error\r\n", 4},
    // An empty inserted text hands nothing to the stream.
    {"%s: %s error\n", {"", "SING"}, 2, ": SING error\r\n", 3},
    // A missing or null text inserts nothing instead of reading past the arguments.
    {"%s: %s error\n", {"log"}, 1, "log:  error\r\n", 3},
    {"%s: %s error\n", {nullptr, "SING"}, 2, ": SING error\r\n", 3},
    // A percent sign not followed by s is literal text.
    {"100% %d\n", {}, 0, "100% %d\r\n", 1},
};

TEST(FormattedPrint, WritesEachPieceAtOnce) {
    for (const PrintCase& c : print_cases) {
        SCOPED_TRACE(c.bytes);
        MemoryOutput error({.block = false});  // like the program's error stream
        formatted_print(error.stream, c.format, c.texts, c.count);
        EXPECT_EQ(error.written(), c.bytes);
        EXPECT_EQ(error.memory.write_calls, c.writes);
    }
}

TEST(FormattedPrint, WholeLineReachesTheDeviceBeforeReturning) {
    // Even on a stream that holds characters back, nothing is left pending.
    MemoryOutput error;  // with a block, like an ordinary stream
    const char* texts[] = {"Overflow"};
    formatted_print(error.stream, "Floating point error: %s.\n", texts, 1);
    EXPECT_EQ(error.written(), "Floating point error: Overflow.\r\n");
}

TEST(FormattedPrint, ALostReportLeavesTheStreamUsable) {
    // The handle takes nothing: the report is lost, and no error is recorded on the stream,
    // so the next report is still written once the handle takes bytes again.
    MemoryOutput error({.block = false});  // like the program's error stream
    error.memory.write_limit = 0;
    const char* first[] = {"log", "SING"};
    formatted_print(error.stream, "%s: %s error\n", first, 2);
    EXPECT_EQ(error.written(), "");
    EXPECT_EQ(read_state(error.stream.state), 0u);

    error.memory.write_limit = static_cast<std::size_t>(-1);
    const char* second[] = {"exp", "OVERFLOW"};
    formatted_print(error.stream, "%s: %s error\n", second, 2);
    EXPECT_EQ(error.written(), "exp: OVERFLOW error\r\n");
}

}  // namespace
}  // namespace calc
