#include "e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/personality.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace calc::e2e {
namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

std::string temp_dir() {
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

// An unlinked temporary file, open for reading and writing.
int anonymous_file() {
    std::string name = temp_dir() + "/complexcalc-e2e-XXXXXX";
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) fail("mkostemp " + name);
    unlink(name.c_str());
    return fd;
}

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("write");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void close_if_open(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// The test process writes to stdin pipes whose reader may be gone; that must show as an
// error, not end the test run. The program gets the default action back before exec.
void ignore_sigpipe_here() {
    static const bool done = [] {
        signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)done;
}

// The descriptors a run starts with, in the parent: one source per standard handle
// (-1: closed in the program), and what the parent keeps.
struct Plumbing {
    int source[3] = {-1, -1, -1};
    std::vector<int> parent_closes_after_fork;
    int master = -1;
    int held = -1;
    int input = -1;
    int out_capture = -1;
    int err_capture = -1;
};

int terminal_slave(Plumbing& p, int& slave) {
    if (slave >= 0) return slave;
    termios raw{};
    cfmakeraw(&raw);
    winsize size{24, 80, 0, 0};
    if (openpty(&p.master, &slave, nullptr, &raw, &size) < 0) fail("openpty");
    fcntl(p.master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    fcntl(p.master, F_SETFL, fcntl(p.master, F_GETFL) | O_NONBLOCK);
    // An open file of its own, non-blocking (the program's must stay as the test set
    // them), so that writing the end mark never waits on a full terminal.
    char name[64];
    if (ttyname_r(slave, name, sizeof name) != 0) fail("ttyname_r");
    p.held = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (p.held < 0) fail(std::string("open ") + name);
    p.parent_closes_after_fork.push_back(slave);
    return slave;
}

int open_source(const Handle& h, int target, Plumbing& p, int& slave) {
    switch (h.kind) {
        case Handle::Kind::bytes: {
            int fd = anonymous_file();
            write_all(fd, h.text);
            if (lseek(fd, 0, SEEK_SET) != 0) fail("lseek");
            p.parent_closes_after_fork.push_back(fd);
            return fd;
        }
        case Handle::Kind::capture: {
            int fd = anonymous_file();
            (target == 2 ? p.err_capture : p.out_capture) = fd;
            return fd;
        }
        case Handle::Kind::terminal:
            return terminal_slave(p, slave);
        case Handle::Kind::path: {
            int fd = open(h.text.c_str(), h.flags | O_CLOEXEC);
            if (fd < 0) fail("open " + h.text);
            p.parent_closes_after_fork.push_back(fd);
            return fd;
        }
        case Handle::Kind::descriptor:
            return h.fd;
        case Handle::Kind::closed:
            return -1;
        case Handle::Kind::pipe_in: {
            int ends[2];
            if (pipe2(ends, O_CLOEXEC) < 0) fail("pipe2");
            p.input = ends[1];
            p.parent_closes_after_fork.push_back(ends[0]);
            return ends[0];
        }
    }
    return -1;
}

int source_for(const Handle& h, int target, Plumbing& p, int& slave) {
    int fd = open_source(h, target, p, slave);
    if (h.o_nonblock && fd >= 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) < 0) {
        fail("fcntl O_NONBLOCK");
    }
    return fd;
}

// In the child, between fork and exec: async-signal-safe calls only.
// `started` is the writing end of a pipe closed on exec: a failed exec writes its errno there.
[[noreturn]] void become_program(const int (&source)[3], char* const* argv, const Launch& launch,
                                 int started) {
    int high[3];
    for (int t = 0; t < 3; ++t) high[t] = source[t] >= 0 ? fcntl(source[t], F_DUPFD, 10) : -1;
    for (int t = 0; t < 3; ++t) {
        if (high[t] >= 0) {
            dup2(high[t], t);
        } else {
            close(t);
        }
    }
    // Everything else the test process holds goes at the exec, the pipe that tells the
    // parent of it too.
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);

    // A clean start whatever the test process did: default actions, nothing blocked,
    // and no core file from a run that ends by a signal.
    signal(SIGPIPE, SIG_DFL);
    signal(SIGFPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);

    if (launch.file_size_limit >= 0) {
        rlim_t bytes = static_cast<rlim_t>(launch.file_size_limit);
        rlimit file_size{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &file_size);
    }
    for (const Launch::Limit& l : launch.limits) {
        rlimit limit{};
        getrlimit(l.resource, &limit);
        limit.rlim_cur = static_cast<rlim_t>(l.soft);
        setrlimit(l.resource, &limit);
    }
    // An ignored signal stays ignored across exec.
    if (launch.sigfpe_ignored) signal(SIGFPE, SIG_IGN);
    // A SIGFPE sent by a process while SIGFPE is blocked stays pending across exec.
    if (launch.sigfpe_pending) {
        sigset_t fpe;
        sigemptyset(&fpe);
        sigaddset(&fpe, SIGFPE);
        sigprocmask(SIG_BLOCK, &fpe, nullptr);
        kill(getpid(), SIGFPE);
    }

    int error = 0;
    if (launch.fixed_layout && personality(ADDR_NO_RANDOMIZE) == -1) {
        error = errno;
    } else {
        execve(argv[0], argv, environ);
        error = errno;
    }
    (void)!write(started, &error, sizeof error);
    _exit(127);
}

}  // namespace

Handle Handle::bytes(std::string_view data) {
    return {Kind::bytes, std::string(data), 0, -1};
}
Handle Handle::capture() {
    return {Kind::capture, {}, 0, -1};
}
Handle Handle::terminal() {
    return {Kind::terminal, {}, 0, -1};
}
Handle Handle::path(std::string path, int flags) {
    return {Kind::path, std::move(path), flags, -1};
}
Handle Handle::descriptor(int fd) {
    return {Kind::descriptor, {}, 0, fd};
}
Handle Handle::closed() {
    return {Kind::closed, {}, 0, -1};
}
Handle Handle::pipe_in() {
    return {Kind::pipe_in, {}, 0, -1};
}
Handle Handle::nonblocking() const {
    Handle h = *this;
    h.o_nonblock = true;
    return h;
}

std::string exited(int status) {
    return "exit " + std::to_string(status);
}

std::string killed_by(int sig) {
    const char* name = strsignal(sig);
    return "signal " + std::to_string(sig) + " (" + (name ? name : "?") + ")";
}

std::string ending(const Result& r) {
    if (r.timed_out) return "timed out (killed)";
    if (r.signal != 0) return killed_by(r.signal);
    return exited(r.status);
}

Child::Child(const Launch& launch) {
    ignore_sigpipe_here();
    Plumbing p;
    int slave = -1;
    p.source[0] = source_for(launch.in, 0, p, slave);
    p.source[1] = source_for(launch.out, 1, p, slave);
    p.source[2] = source_for(launch.err, 2, p, slave);
    master_ = p.master;
    held_ = p.held;
    input_ = p.input;
    out_capture_ = p.out_capture;
    err_capture_ = p.err_capture;
    out_is_terminal_ = launch.out.kind == Handle::Kind::terminal;

    // A cross build's program runs under the emulator, the first words of the command
    // after those of the wrapper.
    std::vector<std::string> words = launch.wrapper;
    std::string emulator = COMPLEXCALC_EMULATOR;
    for (std::size_t start = 0; start < emulator.size();) {
        std::size_t end = emulator.find(' ', start);
        if (end == std::string::npos) end = emulator.size();
        if (end > start) words.push_back(emulator.substr(start, end - start));
        start = end + 1;
    }
    words.push_back(COMPLEXCALC_PATH);
    words.insert(words.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    deadline_ = std::chrono::steady_clock::now() + launch.timeout;
    // The constructor returns once the child runs the program (or failed to start it), so
    // that nothing a test does to the child meets the harness's own code between fork and
    // exec (a signal sent before the child has set its disposition, say).
    int started[2];
    if (pipe2(started, O_CLOEXEC) != 0) fail("pipe2");
    pid_ = fork();
    if (pid_ < 0) fail("fork");
    if (pid_ == 0) become_program(p.source, argv.data(), launch, started[1]);
    close(started[1]);
    int error = 0;
    while (read(started[0], &error, sizeof error) < 0 && errno == EINTR) {
    }
    close(started[0]);
    for (int fd : p.parent_closes_after_fork) close(fd);
}

Child::~Child() {
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        reap(true);
    }
    close_if_open(master_);
    close_if_open(held_);
    close_if_open(input_);
    close_if_open(out_capture_);
    close_if_open(err_capture_);
}

void Child::write_input(std::string_view bytes) {
    if (input_ < 0) throw std::logic_error("stdin is not a pipe held by the test");
    write_all(input_, bytes);
}

void Child::close_input() {
    close_if_open(input_);
}

void Child::write_terminal(std::string_view bytes) {
    if (master_ < 0) throw std::logic_error("the program has no terminal");
    write_all(master_, bytes);
}

// Moves whatever the terminal holds into terminal_. While held_ is open the master never
// reaches EOF or EIO; without it, that means the stream is over and the master is closed.
void Child::pump_terminal(int wait_ms) {
    if (master_ < 0) return;
    pollfd pfd{master_, POLLIN, 0};
    if (poll(&pfd, 1, wait_ms) <= 0) return;
    char chunk[4096];
    for (;;) {
        ssize_t n = read(master_, chunk, sizeof chunk);
        if (n > 0) {
            terminal_.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        close_if_open(master_);  // 0 or EIO: the program's side is closed
        return;
    }
}

// Reads the terminal to the end of the program's stream, once the program has exited.
// Reading until the hang-up that the program's last close brings could lose its last
// bytes: the kernel may report the hang-up before it has moved them to the master. So the
// test holds a slave of its own (held_), and now writes a random mark to it: everything
// the program wrote is queued before the mark, so the bytes before the mark are the whole
// stream, however late the kernel delivers them.
void Child::drain_terminal() {
    if (master_ < 0) return;
    if (held_ < 0) {
        pump_terminal(0);
        return;
    }
    unsigned char noise[24];
    if (getrandom(noise, sizeof noise, 0) != static_cast<ssize_t>(sizeof noise)) fail("getrandom");
    std::string mark = "end of run ";
    for (unsigned char c : noise) {
        mark += "0123456789abcdef"[c >> 4];
        mark += "0123456789abcdef"[c & 15];
    }
    std::string_view unsent = mark;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!terminal_.ends_with(mark) && master_ >= 0 && std::chrono::steady_clock::now() < until) {
        if (!unsent.empty()) {
            ssize_t n = write(held_, unsent.data(), unsent.size());
            if (n > 0) unsent.remove_prefix(static_cast<std::size_t>(n));
        }
        pump_terminal(10);
    }
    // Without the mark (never seen in practice) the stream stays as read, short, and the
    // test that reads it fails.
    if (terminal_.ends_with(mark)) terminal_.resize(terminal_.size() - mark.size());
    close_if_open(held_);
    close_if_open(master_);
}

bool Child::reap(bool block) {
    if (reaped_) return true;
    pid_t r;
    do {
        r = waitpid(pid_, &wait_status_, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) reaped_ = true;
    return reaped_;
}

std::string Child::read_whole(int fd) {
    std::string bytes;
    if (fd < 0) return bytes;
    char chunk[4096];
    off_t at = 0;
    for (;;) {
        ssize_t n = pread(fd, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return bytes;
        bytes.append(chunk, static_cast<std::size_t>(n));
        at += n;
    }
}

std::string Child::stdout_now() {
    return out_is_terminal_ ? terminal_ : read_whole(out_capture_);
}

std::string Child::wait_for_output(std::size_t size) {
    return wait_for_output(size, std::chrono::duration_cast<std::chrono::milliseconds>(
                                     deadline_ - std::chrono::steady_clock::now()));
}

std::string Child::wait_for_output(std::size_t size, std::chrono::milliseconds at_most) {
    const auto until = std::min(deadline_, std::chrono::steady_clock::now() + at_most);
    for (;;) {
        pump_terminal(2);
        std::string now = stdout_now();
        if (now.size() >= size || reaped_ || std::chrono::steady_clock::now() > until) {
            return now;
        }
        if (reap(false)) {
            drain_terminal();
            continue;
        }
        if (master_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void Child::expire_in(std::chrono::milliseconds from_now) {
    deadline_ = std::chrono::steady_clock::now() + from_now;
}

Result Child::finish() {
    close_input();
    while (!reap(false)) {
        if (std::chrono::steady_clock::now() > deadline_) {
            kill(pid_, SIGKILL);
            reap(true);
            timed_out_ = true;
            break;
        }
        if (master_ >= 0) {
            pump_terminal(5);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    drain_terminal();

    Result r;
    r.out = stdout_now();
    r.err = read_whole(err_capture_);
    r.timed_out = timed_out_;
    if (!timed_out_ && WIFEXITED(wait_status_)) r.status = WEXITSTATUS(wait_status_);
    if (!timed_out_ && WIFSIGNALED(wait_status_)) r.signal = WTERMSIG(wait_status_);
    return r;
}

Result run(const Launch& launch) {
    return Child(launch).finish();
}

Result run_file(std::string_view input, std::vector<std::string> args) {
    Launch s;
    s.in = Handle::bytes(input);
    s.args = std::move(args);
    return run(s);
}

Result run_terminal(std::string_view input, std::vector<std::string> args) {
    Launch s;
    s.in = Handle::bytes(input);
    s.out = Handle::terminal();
    s.err = Handle::terminal();
    s.args = std::move(args);
    return run(s);
}

Result run_with_stdout(std::string_view input, Handle out) {
    Launch s;
    s.in = Handle::bytes(input);
    s.out = std::move(out);
    return run(s);
}

#if defined(CALC_SCREEN_SCRIPT)
std::string on_screen(std::string_view bytes) {
    char name[] = "/tmp/complexcalc-screen-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) fail("mkstemp");
    write_all(fd, bytes);
    close(fd);
    const std::string command = std::string(CALC_SCREEN_SCRIPT) + " " + name;
    std::string text;
    if (FILE* rendered = popen(command.c_str(), "r")) {
        char chunk[4096];
        std::size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, rendered)) > 0) text.append(chunk, n);
        if (pclose(rendered) != 0) text = "(screen.py failed) " + text;
    }
    unlink(name);
    return text;
}
#else
std::string on_screen(std::string_view bytes) {
    return std::string(bytes);
}
#endif

}  // namespace calc::e2e
