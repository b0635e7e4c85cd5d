// Runs the built program as a separate process with exactly chosen standard handles, and
// answers the bytes it wrote and how it ended.
//
// Two usual shapes: file mode (stdin a disk file with exact bytes, stdout and stderr two
// separate disk files) and terminal mode (stdin a disk file, stdout and stderr on one raw
// pseudo-terminal, read as one stream in the order written). Any handle can also be a
// path, a descriptor the test owns, a pipe the test writes to, or closed.
//
// Every run has a deadline: a program that hangs is killed and the result says so.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace calc::e2e {

// Where one standard handle of the program comes from or goes to.
struct Handle {
    enum class Kind { bytes, capture, terminal, path, descriptor, closed, pipe_in };
    Kind kind = Kind::closed;
    std::string text;  // the bytes (bytes) or the path (path)
    int flags = 0;     // open flags (path)
    int fd = -1;       // the test's own descriptor (descriptor); not closed by the harness
    bool o_nonblock = false;  // O_NONBLOCK set on the open file the program gets

    // The same handle in non-blocking mode, as another process sharing the open file may
    // leave it (for a descriptor the test owns, the test sets the flag itself).
    Handle nonblocking() const;

    // A fresh disk file holding exactly these bytes, read from its start.
    static Handle bytes(std::string_view data);
    // A fresh disk file, read back after the run.
    static Handle capture();
    // The run's pseudo-terminal slave, in raw mode; shared by every handle that names it.
    static Handle terminal();
    // A path opened for the run with these flags.
    static Handle path(std::string path, int flags);
    // A descriptor the test owns, duplicated onto the handle.
    static Handle descriptor(int fd);
    // The handle is closed in the program.
    static Handle closed();
    // A pipe whose writing end the test holds (Child::write_input, Child::close_input).
    static Handle pipe_in();
};

struct Launch {
    Handle in = Handle::bytes("");
    Handle out = Handle::capture();
    Handle err = Handle::capture();
    std::vector<std::string> args;  // after the program's name
    // A program the run goes through, with its arguments (a tracer): the first word of the
    // command, an absolute path. Empty: the program is started directly.
    std::vector<std::string> wrapper;
    std::chrono::milliseconds timeout{20000};
    long long file_size_limit = -1;  // RLIMIT_FSIZE in bytes for the program; -1: none
    bool sigfpe_pending = false;     // the program starts with SIGFPE blocked and one pending
    bool sigfpe_ignored = false;     // the program starts with SIGFPE ignored, as a shell may leave it
    // Address-space randomisation off: every run of the same command line lays out its
    // stack alike.
    bool fixed_layout = false;
    // Further soft limits for the run and whatever it starts (the hard limits stay).
    struct Limit {
        int resource;  // RLIMIT_STACK, RLIMIT_DATA, RLIMIT_CPU, ...
        unsigned long long soft;
    };
    std::vector<Limit> limits;
};

struct Result {
    // The stdout file, or the terminal stream when stdout is the terminal.
    std::string out;
    // The stderr file; empty unless stderr is a capture.
    std::string err;
    int status = -1;  // exit status when the program exited, else -1
    int signal = 0;   // the signal that ended it, else 0
    bool timed_out = false;
};

// "exit 3", "signal 8 (Floating point exception)", "timed out (killed)": one string that
// reads well in a failed comparison.
std::string ending(const Result& result);
std::string exited(int status);
std::string killed_by(int signal);

// One started program. The destructor kills and reaps a program still running.
class Child {
  public:
    explicit Child(const Launch& launch);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }

    // Writes to the program's stdin pipe (Handle::pipe_in).
    void write_input(std::string_view bytes);
    void close_input();

    // Types these bytes at the terminal (Handle::terminal), as a person at it would.
    void write_terminal(std::string_view bytes);

    // Waits until stdout (capture or terminal) holds at least `size` bytes, the program
    // ends, or the run's deadline passes; answers what stdout holds then.
    std::string wait_for_output(std::size_t size);

    // The same, giving up after `at_most`: for checking that nothing more comes while the
    // program waits for input.
    std::string wait_for_output(std::size_t size, std::chrono::milliseconds at_most);

    // Moves the run's deadline to `from_now`: once the program has shown that it waits, a
    // short deadline ends the wait without making the start race a clock.
    void expire_in(std::chrono::milliseconds from_now);

    // Closes the stdin pipe, waits for the end (killing the program at the deadline) and
    // collects everything.
    Result finish();

  private:
    void pump_terminal(int wait_ms);
    void drain_terminal();
    bool reap(bool block);
    std::string stdout_now();
    static std::string read_whole(int fd);

    pid_t pid_ = -1;
    bool reaped_ = false;
    int wait_status_ = 0;
    bool timed_out_ = false;
    std::chrono::steady_clock::time_point deadline_;
    int master_ = -1;  // pseudo-terminal master, while open
    int held_ = -1;    // the test's own slave: no hang-up before the stream is read
    std::string terminal_;
    int input_ = -1;  // writing end of the stdin pipe
    int out_capture_ = -1;
    int err_capture_ = -1;
    bool out_is_terminal_ = false;
};

Result run(const Launch& launch);

// File mode: stdin these bytes, stdout and stderr separate files.
Result run_file(std::string_view input, std::vector<std::string> args = {});

// Terminal mode: stdin these bytes, stdout and stderr on one raw terminal.
Result run_terminal(std::string_view input, std::vector<std::string> args = {});

// stdin these bytes, stdout as given, stderr a file.
Result run_with_stdout(std::string_view input, Handle out);

// What a terminal shows after these bytes, for comparing what a run wrote to a terminal.
// Where the program writes to the terminal itself, the bytes as they are. Under Wine the
// program writes to a console, which Wine draws onto the terminal with escape sequences of
// its own: there the text of the screen the bytes make (tests/windows/screen.py), so that
// the bytes expected and the bytes drawn compare by what they show.
std::string on_screen(std::string_view bytes);

}  // namespace calc::e2e
