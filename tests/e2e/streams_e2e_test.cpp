// The standard handles as the outside world gives them: when output reaches a file or a
// terminal during a conversation, and what the program does with handles that are full,
// closed, broken or strange.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "e2e/expected.h"
#include "e2e/harness.h"

namespace {

using namespace calc::e2e;

// A conversation through a pipe on stdin: before each number is given, stdout must hold
// exactly what is expected by then; the program is waiting, so nothing more can come.
void converse(Handle out) {
    Launch launch;
    launch.in = Handle::pipe_in();
    launch.out = std::move(out);
    Child child(launch);

    const std::string before_a(prompt_a);
    const std::string before_b = before_a + std::string(prompt_b);
    const std::string before_x = before_b + example_ab + std::string(prompt_x);

    // Each prompt is out before the program waits for the number it asks for; on a file,
    // the five result lines arrive together with X's prompt, when X's read starts.
    EXPECT_EQ(child.wait_for_output(before_a.size()), before_a);
    child.write_input("(1,2)\n");
    EXPECT_EQ(child.wait_for_output(before_b.size()), before_b);
    child.write_input("(3,4)\n");
    EXPECT_EQ(child.wait_for_output(before_x.size()), before_x);
    child.write_input("(3,4)\n");

    Result r = child.finish();
    EXPECT_EQ(r.out, transcript(example_ab, example_x));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ending(r), exited(0));
}

TEST(Conversation, PromptsReachAFileWhenTheReadStarts) {
    converse(Handle::capture());
}

TEST(Conversation, PromptsReachATerminalBeforeTheWait) {
    converse(Handle::terminal());
}

// Input arriving in pieces on a pipe: a number split over two deliveries is read as one,
// a carriage return that ends a delivery waits for the byte after it (a CR LF split in two
// is one line end), and a line holding two numbers answers two reads.
TEST(Conversation, InputArrivesInPieces) {
    using std::chrono::milliseconds;
    Launch launch;
    launch.in = Handle::pipe_in();
    launch.out = Handle::terminal();
    Child child(launch);
    const std::string before_x = cat({prompt_a, prompt_b, example_ab, prompt_x});

    EXPECT_EQ(child.wait_for_output(prompt_a.size()), prompt_a);
    child.write_input("(1,");
    EXPECT_EQ(child.wait_for_output(prompt_a.size() + 1, milliseconds(200)), prompt_a);
    child.write_input("2) (3,4)\r");
    EXPECT_EQ(child.wait_for_output(prompt_a.size() + 1, milliseconds(200)), prompt_a);
    child.write_input("\n");
    EXPECT_EQ(child.wait_for_output(before_x.size()), before_x);
    child.write_input("(3,4)\n");
    Result r = child.finish();
    EXPECT_EQ(r.out, transcript(example_ab, example_x));
    EXPECT_EQ(ending(r), exited(0));
}

// An input that never ends keeps the program waiting behind A's prompt, and the
// harness turns that wait into a killed run at the deadline.
TEST(Conversation, WaitsForInputThatNeverComes) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    Launch launch;
    launch.in = Handle::descriptor(ends[0]);
    launch.out = Handle::terminal();
    launch.timeout = std::chrono::milliseconds(300);
    Result r = run(launch);
    close(ends[0]);
    close(ends[1]);
    EXPECT_TRUE(r.timed_out);
    EXPECT_EQ(r.out, prompt_a);
}

// stdout somewhere other than a file or a terminal.
enum class Target { dev_null, dev_full, closed, broken_pipe, read_only };

struct StdoutCase {
    const char* name;
    Target target;
    std::string input;
    std::string err;
    std::string ending;
};

const StdoutCase stdout_cases[] = {
    // The null device is a character device: every write succeeds, a normal end.
    {"dev_null", Target::dev_null, "(1,2)\n(3,4)\n(3,4)\n", "", exited(0)},
    // A full device refuses the first write: the dialogue goes on silently and the run
    // ends with status 1, nothing on stderr.
    {"dev_full", Target::dev_full, "(1,2)\n(3,4)\n(3,4)\n", "", exited(1)},
    // A trapped exception still ends the run with its report and status 3 when stdout
    // has failed.
    {"dev_full_then_fault", Target::dev_full, "(1,2)\n(0,0)\n", fp_fault("Domain"), exited(3)},
    // stdout closed: every write fails, no crash, status 1.
    {"closed", Target::closed, "(1,2)\n(3,4)\n(3,4)\n", "", exited(1)},
    // A reader that went away: the write fails with a broken pipe, which must not kill
    // the program; status 1.
    {"broken_pipe", Target::broken_pipe, "(1,2)\n(3,4)\n(3,4)\n", "", exited(1)},
    // A handle open for reading only: writes fail, status 1.
    {"read_only", Target::read_only, "(1,2)\n(3,4)\n(3,4)\n", "", exited(1)},
};

class Stdout : public testing::TestWithParam<StdoutCase> {};

TEST_P(Stdout, EndsAsExpected) {
    const StdoutCase& c = GetParam();
    int pipe_ends[2] = {-1, -1};
    Handle out = Handle::closed();
    switch (c.target) {
        case Target::dev_null:
            out = Handle::path("/dev/null", O_WRONLY);
            break;
        case Target::dev_full:
            out = Handle::path("/dev/full", O_WRONLY);
            break;
        case Target::closed:
            break;
        case Target::broken_pipe:
            ASSERT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
            close(pipe_ends[0]);
            out = Handle::descriptor(pipe_ends[1]);
            break;
        case Target::read_only:
            out = Handle::path("/dev/null", O_RDONLY);
            break;
    }
    Result r = run_with_stdout(c.input, out);
    if (pipe_ends[1] >= 0) close(pipe_ends[1]);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(ending(r), c.ending);
}

INSTANTIATE_TEST_SUITE_P(Targets, Stdout, testing::ValuesIn(stdout_cases),
                         [](const testing::TestParamInfo<StdoutCase>& info) {
                             return std::string(info.param.name);
                         });

// stderr that cannot take the reports: they are lost, and nothing else changes.
struct StderrCase {
    const char* name;
    Handle err;
    std::string input;
    std::string out;  // stdout on a disk file
    std::string ending;
};

const StderrCase stderr_cases[] = {
    // A trapped exception with stderr closed: the same abnormal end, status 3.
    {"closed_fault", Handle::closed(), "(1,2)\n(0,0)\n", cat({prompt_a, prompt_b}), exited(3)},
    // Math error reports to a full device: the run goes on and ends normally.
    {"full_math_errors", Handle::path("/dev/full", O_WRONLY), "(0,0)\n(-1,0)\n(3,4)\n",
     transcript(ab_lines("(-1, 0)", "(1, 0)", "(0, 0)", "(0, 0)", "(1.797693e+308, 0)"), example_x),
     exited(0)},
    // A trapped exception reported to a full device: status 3 all the same.
    {"full_fault", Handle::path("/dev/full", O_WRONLY), "(1,0)\n(1e200,1e200)\n",
     cat({prompt_a, prompt_b}), exited(3)},
};

class Stderr : public testing::TestWithParam<StderrCase> {};

TEST_P(Stderr, LosesOnlyTheReports) {
    const StderrCase& c = GetParam();
    Launch launch;
    launch.in = Handle::bytes(c.input);
    launch.err = c.err;
    Result r = run(launch);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(ending(r), c.ending);
}

INSTANTIATE_TEST_SUITE_P(Targets, Stderr, testing::ValuesIn(stderr_cases),
                         [](const testing::TestParamInfo<StderrCase>& info) {
                             return std::string(info.param.name);
                         });

// stdin as the outside world may give it. Each one is an end of input (or no number)
// at the first read: all prompts, the ten lines of the unread values, a normal end.
struct StdinCase {
    const char* name;
    Handle in;
};

const StdinCase stdin_cases[] = {
    // A closed handle: the read reports an error, which counts as the end of input.
    {"closed", Handle::closed()},
    // A directory: reading it is an error too.
    {"directory", Handle::path("/", O_RDONLY | O_DIRECTORY)},
    // Endless NUL bytes: a NUL is no white space and no number, so A's read fails at once
    // and nothing more is read (no hang).
    {"dev_zero", Handle::path("/dev/zero", O_RDONLY)},
    // The null device: an ordinary end of input.
    {"dev_null", Handle::path("/dev/null", O_RDONLY)},
    // Only byte 26: the input ends there.
    {"byte_26", Handle::bytes("\x1a(1,2)\n(3,4)\n(3,4)\n")},
};

class Stdin : public testing::TestWithParam<StdinCase> {};

TEST_P(Stdin, IsAnEndOfInput) {
    Launch launch;
    launch.in = GetParam().in;
    Result r = run(launch);
    EXPECT_EQ(r.out, transcript(unread_ab, unread_x));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ending(r), exited(0));
}

INSTANTIATE_TEST_SUITE_P(Sources, Stdin, testing::ValuesIn(stdin_cases),
                         [](const testing::TestParamInfo<StdinCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
