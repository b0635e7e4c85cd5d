// The standard handles as the outside world gives them: when output reaches a file or a
// terminal during a conversation, and what the program does with handles that are full,
// closed, broken or strange.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

#include "e2e/expected.h"
#include "e2e/harness.h"
#include "support/emulation.h"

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

// At a raw terminal Enter sends a bare carriage return. A carriage return that is the last
// byte handed over is dropped and the byte after it read in its place, so a number ended
// with Enter is taken only when the next key comes, and that key is input: 5, Enter, 7 is
// the number 57, which a blank then ends. A number in parentheses needs no key after it.
TEST(RawTerminal, ANumberEndedWithEnterIsTakenWithTheNextKey) {
    using std::chrono::milliseconds;
    Launch launch;
    launch.in = Handle::terminal();
    launch.out = Handle::terminal();
    Child child(launch);
    const std::string before_b = cat({prompt_a, prompt_b});

    EXPECT_EQ(child.wait_for_output(prompt_a.size()), prompt_a);
    child.write_terminal("5\r");
    EXPECT_EQ(child.wait_for_output(prompt_a.size() + 1, milliseconds(200)), prompt_a);
    child.write_terminal("7\r");
    EXPECT_EQ(child.wait_for_output(prompt_a.size() + 1, milliseconds(200)), prompt_a);
    child.write_terminal(" ");
    EXPECT_EQ(child.wait_for_output(before_b.size()), before_b);
    child.write_terminal("(1,2)");
    const std::string before_x = before_b +
        ab_lines("(58, 2)", "(56, -2)", "(57, 114)", "(11.4, -22.8)", "(-13.112397, 55.471299)") +
        std::string(prompt_x);
    EXPECT_EQ(child.wait_for_output(before_x.size()), before_x);
    child.write_terminal("(3,4)");
    Result r = child.finish();
    EXPECT_EQ(r.out, before_x + example_x);
    EXPECT_EQ(ending(r), exited(0));
}

// SIGINT (Ctrl-C at a terminal in its usual mode) keeps the action the program was started
// with: by default it ends the process at once, with nothing more written.
TEST(Interrupt, EndsTheRunByTheSignalWithNothingMoreWritten) {
    Launch launch;
    launch.in = Handle::pipe_in();
    Child child(launch);
    const std::string before_b = cat({prompt_a, prompt_b});
    EXPECT_EQ(child.wait_for_output(prompt_a.size()), prompt_a);
    child.write_input("(1,2)\n");
    EXPECT_EQ(child.wait_for_output(before_b.size()), before_b);
    ASSERT_EQ(kill(child.pid(), SIGINT), 0);
    Result r = child.finish();
    EXPECT_EQ(ending(r), killed_by(SIGINT));
    EXPECT_EQ(r.out, before_b);
    EXPECT_EQ(calc::test::without_emulator_line(r.err), "");
}

// An input that never ends keeps the program waiting behind A's prompt, and the
// harness turns that wait into a killed run at the deadline. The short deadline starts
// only once the prompt is out, so a slow start on a loaded machine changes nothing.
TEST(Conversation, WaitsForInputThatNeverComes) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    Launch launch;
    launch.in = Handle::descriptor(ends[0]);
    launch.out = Handle::terminal();
    Child child(launch);
    EXPECT_EQ(child.wait_for_output(prompt_a.size()), prompt_a);
    child.expire_in(std::chrono::milliseconds(300));
    Result r = child.finish();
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
    if (calc::test::under_node && c.target == Target::closed)
        GTEST_SKIP() << "Node opens the null device on a standard handle it finds closed";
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

// A file-size limit below what a stream writes: the write past it fails like a full disk,
// and the kernel's default action for it (an end by the signal, with a core) does not
// apply. The stream that meets the limit is a disk file; the other one goes to the null
// device, which no limit concerns.
enum class Limited { stdout_file, stderr_file };

struct FileSizeCase {
    const char* name;
    long long limit;  // bytes
    Limited which;
    std::string input;
    std::string whole;  // what the limited stream holds without a limit
    std::string ending;
};

const std::string sample_input = "(1,2)\n(3,4)\n(3,4)\n";
const std::string sample_output = transcript(example_ab, example_x);
const std::string zero_base_input = "(0,0)\n(-1,0)\n(3,4)\n";
const std::string zero_base_reports = math_error("log", "SING") + math_error("exp", "OVERFLOW");

const FileSizeCase file_size_cases[] = {
    // No byte fits: the first flush fails, the dialogue goes on silently, status 1.
    {"stdout_0", 0, Limited::stdout_file, sample_input, sample_output, exited(1)},
    // The limit falls inside B's prompt: the file holds exactly the bytes up to it.
    {"stdout_100", 100, Limited::stdout_file, sample_input, sample_output, exited(1)},
    // One byte short of the whole output: the last line end is cut, status 1.
    {"stdout_one_short", static_cast<long long>(sample_output.size()) - 1, Limited::stdout_file,
     sample_input, sample_output, exited(1)},
    // A limit of exactly the output's size is no failure.
    {"stdout_exact", static_cast<long long>(sample_output.size()), Limited::stdout_file,
     sample_input, sample_output, exited(0)},
    // The fault report is lost; the run ends with the fault's status all the same.
    {"stderr_fault_0", 0, Limited::stderr_file, "(1,2)\n(0,0)\n", fp_fault("Domain"), exited(3)},
    // The report cut inside its first line; "Abnormal program termination" is lost too.
    {"stderr_fault_10", 10, Limited::stderr_file, "(1,2)\n(0,0)\n", fp_fault("Domain"), exited(3)},
    // Math-error lines lost: the run goes on to its normal end.
    {"stderr_math_errors_0", 0, Limited::stderr_file, zero_base_input, zero_base_reports,
     exited(0)},
    // Room for the first math-error line only: the second is lost, status still 0.
    {"stderr_math_errors_one_line", static_cast<long long>(math_error("log", "SING").size()),
     Limited::stderr_file, zero_base_input, zero_base_reports, exited(0)},
};

class FileSizeLimit : public testing::TestWithParam<FileSizeCase> {};

TEST_P(FileSizeLimit, CutsTheStreamAndEndsWithItsStatus) {
    const FileSizeCase& c = GetParam();
    Launch launch;
    launch.in = Handle::bytes(c.input);
    launch.file_size_limit = c.limit;
    if (c.which == Limited::stderr_file) launch.out = Handle::path("/dev/null", O_WRONLY);
    Result r = run(launch);
    const std::string& limited = c.which == Limited::stdout_file ? r.out : r.err;
    EXPECT_EQ(limited, c.whole.substr(0, static_cast<std::size_t>(c.limit)));
    EXPECT_EQ(ending(r), c.ending);
}

INSTANTIATE_TEST_SUITE_P(Limits, FileSizeLimit, testing::ValuesIn(file_size_cases),
                         [](const testing::TestParamInfo<FileSizeCase>& info) {
                             return std::string(info.param.name);
                         });

// Standard input left in non-blocking mode by another process that shares the open file:
// a read that finds nothing yet is no end of input. The program waits for the number as
// on a blocking handle; nothing comes out until the input arrives, 100 ms later.
struct NonBlockingInputCase {
    const char* name;
    Handle in;
};

const NonBlockingInputCase non_blocking_inputs[] = {
    // A pipe with O_NONBLOCK on its reading end.
    {"pipe", Handle::pipe_in().nonblocking()},
    // The terminal with O_NONBLOCK: stdin, stdout and stderr share the open file, so the
    // prompts and results are written to a non-blocking handle too.
    {"terminal", Handle::terminal().nonblocking()},
};

class NonBlockingInput : public testing::TestWithParam<NonBlockingInputCase> {};

TEST_P(NonBlockingInput, WaitsForTheInput) {
    const NonBlockingInputCase& c = GetParam();
    Launch launch;
    launch.in = c.in;
    launch.out = Handle::terminal();
    launch.err = Handle::terminal();
    Child child(launch);
    auto type = [&](std::string_view bytes) {
        if (c.in.kind == Handle::Kind::terminal) {
            child.write_terminal(bytes);
        } else {
            child.write_input(bytes);
        }
    };

    EXPECT_EQ(child.wait_for_output(prompt_a.size()), prompt_a);
    EXPECT_EQ(child.wait_for_output(prompt_a.size() + 1, std::chrono::milliseconds(100)),
              prompt_a);
    type("(1,2)\n(3,4)\n(3,4)\n");
    EXPECT_EQ(child.wait_for_output(sample_output.size()), sample_output);
    Result r = child.finish();
    EXPECT_EQ(r.out, sample_output);
    EXPECT_EQ(ending(r), exited(0));
}

INSTANTIATE_TEST_SUITE_P(Handles, NonBlockingInput, testing::ValuesIn(non_blocking_inputs),
                         [](const testing::TestParamInfo<NonBlockingInputCase>& info) {
                             return std::string(info.param.name);
                         });

// Standard output a non-blocking pipe that is full when the run starts: a write that finds
// no room waits until the reader makes some, so nothing is lost and the run succeeds.
TEST(NonBlockingOutput, WaitsForRoomInAFullPipe) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    ASSERT_GE(fcntl(ends[0], F_SETPIPE_SZ, 4096), 0);
    ASSERT_EQ(fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK), 0);
    std::string filler;
    for (;;) {
        const char byte = 'z';
        if (write(ends[1], &byte, 1) != 1) break;  // EAGAIN: the pipe is full
        filler += byte;
    }

    Launch launch;
    launch.in = Handle::bytes(sample_input);
    launch.out = Handle::descriptor(ends[1]);
    Child child(launch);
    close(ends[1]);

    // The program cannot write its first prompt until the filler is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Read until the program is gone (end of file), giving up when nothing comes for the
    // harness's whole deadline: a program that hangs fails the comparison below.
    std::string drained;
    char chunk[4096];
    pollfd readable{ends[0], POLLIN, 0};
    while (poll(&readable, 1, 20000) > 0) {
        ssize_t n = read(ends[0], chunk, sizeof chunk);
        if (n == 0 || (n < 0 && errno != EINTR)) break;
        if (n > 0) drained.append(chunk, static_cast<std::size_t>(n));
    }
    close(ends[0]);
    Result r = child.finish();
    EXPECT_EQ(drained, filler + sample_output);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ending(r), exited(0));
}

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
