// The POSIX handles on real pipes and files: a write goes on until everything is taken, a
// read interrupted by a signal is made again, and a handle's kind and position.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "platform/handles.h"
#include "platform/pipe_drain.h"

namespace {

using calc::platform::HandleKind;

struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0); }
    ~Pipe() {
        close_end(0);
        close_end(1);
    }
    void close_end(int i) {
        if (ends[i] >= 0) close(ends[i]);
        ends[i] = -1;
    }
};

// A reader gone early makes a write fail, not end the test run.
void ignore_broken_pipe() {
    signal(SIGPIPE, SIG_IGN);
}

// More than a pipe holds (64 KiB), into a non-blocking pipe: the handle takes a part,
// answers "try again" while full, and takes the rest once the reader has made room. Every
// byte arrives once, in order.
TEST(PosixWrite, ANonBlockingPipeTakesEverythingInParts) {
    ignore_broken_pipe();
    Pipe pipe;
    ASSERT_EQ(fcntl(pipe.ends[1], F_SETFL, O_NONBLOCK), 0);
    const std::string data = calc::test::numbered_bytes(100000);
    calc::test::PipeDrain drain(
        data.size(),
        [&] {
            char chunk[8192];
            ssize_t n;
            do n = read(pipe.ends[0], chunk, sizeof chunk);
            while (n < 0 && errno == EINTR);
            return n > 0 ? std::string(chunk, static_cast<std::size_t>(n)) : std::string();
        },
        [&] { pipe.close_end(0); });
    errno = 0;
    std::size_t taken = calc::platform::write_to_handle(pipe.ends[1], data.data(), data.size());
    EXPECT_EQ(errno, 0) << "errno is left as it was found";
    pipe.close_end(1);
    EXPECT_EQ(taken, data.size());
    EXPECT_TRUE(drain.received() == data) << "received " << drain.received().size() << " bytes";
}

TEST(PosixWrite, AClosedReaderEndsTheWriteWithWhatWasTaken) {
    ignore_broken_pipe();
    Pipe pipe;
    pipe.close_end(0);
    EXPECT_EQ(calc::platform::write_to_handle(pipe.ends[1], "(1,2)", 5), 0u);
}

std::atomic<int> signals_seen{0};
void count_signal(int) {
    ++signals_seen;
}

// The state letter of a thread of this process ('S': asleep, as in a blocking read).
char thread_state(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::size_t close_paren = line.rfind(')');
    return close_paren == std::string::npos || close_paren + 2 >= line.size() ? '?'
                                                                                : line[close_paren + 2];
}

void wait_until_asleep(pid_t tid) {
    while (thread_state(tid) != 'S') std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A signal whose handler does not ask for restarted calls interrupts a blocking read of an
// empty pipe (EINTR). The read is made again and delivers what comes later.
TEST(PosixRead, InterruptedBySignalIsMadeAgain) {
    struct sigaction action {};
    action.sa_handler = count_signal;  // no SA_RESTART
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    signals_seen = 0;
    Pipe pipe;
    const pid_t reader = static_cast<pid_t>(syscall(SYS_gettid));
    const pthread_t reader_thread = pthread_self();
    std::thread sender([&] {
        wait_until_asleep(reader);
        pthread_kill(reader_thread, SIGUSR1);
        while (signals_seen == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Asleep again: in the repeated read, or (when the read gave up) in the join.
        wait_until_asleep(reader);
        (void)!write(pipe.ends[1], "(1,2)\n", 6);
    });
    char into[16];
    long got = calc::platform::read_handle(pipe.ends[0], into, sizeof into);
    sender.join();
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(signals_seen, 1);
    ASSERT_EQ(got, 6);
    EXPECT_EQ(std::string(into, 6), "(1,2)\n");
}

// A non-blocking pipe with nothing in it yet: the read waits as a blocking one would.
TEST(PosixRead, ANonBlockingPipeIsWaitedFor) {
    Pipe pipe;
    ASSERT_EQ(fcntl(pipe.ends[0], F_SETFL, O_NONBLOCK), 0);
    const pid_t reader = static_cast<pid_t>(syscall(SYS_gettid));
    std::thread writer([&] {
        // Only once the read has found the pipe empty and sleeps does the text come.
        wait_until_asleep(reader);
        (void)!write(pipe.ends[1], "(3,4)", 5);
    });
    char into[16];
    long got = calc::platform::read_handle(pipe.ends[0], into, sizeof into);
    writer.join();
    EXPECT_EQ(got, 5);
}

TEST(PosixRead, EndOfInputAndError) {
    Pipe pipe;
    pipe.close_end(1);
    char into[4];
    EXPECT_EQ(calc::platform::read_handle(pipe.ends[0], into, sizeof into), 0);
    EXPECT_EQ(calc::platform::read_handle(-1, into, sizeof into), -1);
}

std::string temporary_file(const std::string& bytes) {
    char name[] = "/tmp/complexcalc-platform-XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    return name;
}

TEST(PosixHandle, KindOfEachHandle) {
    Pipe pipe;
    EXPECT_EQ(calc::platform::handle_kind(pipe.ends[0]), HandleKind::pipe);
    int null_device = open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(calc::platform::handle_kind(null_device), HandleKind::character_device);
    close(null_device);
    std::string name = temporary_file("x");
    int file = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(calc::platform::handle_kind(file), HandleKind::file);
    close(file);
    unlink(name.c_str());
    // A closed handle is nothing that takes a terminal's buffering.
    EXPECT_EQ(calc::platform::handle_kind(-1), HandleKind::file);
}

// The rewind after byte 26 moves back from the current position.
TEST(PosixHandle, SeekMovesFromTheCurrentPosition) {
    std::string name = temporary_file("(1,2)\x1a(3,4)");
    int file = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    char into[16];
    ASSERT_EQ(calc::platform::read_handle(file, into, sizeof into), 11);
    calc::platform::seek_handle(file, -5);
    ASSERT_EQ(calc::platform::read_handle(file, into, sizeof into), 5);
    EXPECT_EQ(std::string(into, 5), "(3,4)");
    close(file);
    unlink(name.c_str());
}

}  // namespace
