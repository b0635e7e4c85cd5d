// The Win32 handles on real pipes and files: a write goes on until everything is taken
// (a pipe in no-wait mode takes a request whole or not at all, so the write goes on in
// smaller parts), a read cut short is made again, and a handle's kind and position. The
// standard handles are pointed at each pipe or file for the test (SetStdHandle).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "platform/handles.h"
#include "platform/pipe_drain.h"

namespace {

using calc::platform::HandleKind;

// Points a standard handle somewhere for the scope, and puts it back.
class StandardHandle {
  public:
    StandardHandle(DWORD which, HANDLE to) : which_(which), kept_(GetStdHandle(which)) {
        SetStdHandle(which, to);
    }
    ~StandardHandle() { SetStdHandle(which_, kept_); }

  private:
    DWORD which_;
    HANDLE kept_;
};

void close_handle(HANDLE& h) {
    if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = nullptr;
}

struct Pipe {
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    explicit Pipe(DWORD size = 0) { EXPECT_TRUE(CreatePipe(&read_end, &write_end, nullptr, size)); }
    ~Pipe() {
        close_handle(read_end);
        close_handle(write_end);
    }
};

std::string read_part(HANDLE h) {
    char chunk[8192];
    DWORD got = 0;
    if (!ReadFile(h, chunk, sizeof chunk, &got, nullptr)) return {};
    return std::string(chunk, got);
}

// More than the pipe holds, into a pipe in no-wait mode: it refuses what does not fit,
// takes smaller parts, and the rest once the reader has made room. Every byte arrives
// once, in order, and the last-error value is left as it was.
TEST(Win32Write, ANoWaitPipeTakesEverythingInParts) {
    Pipe pipe(4096);
    DWORD no_wait = PIPE_NOWAIT;
    ASSERT_TRUE(SetNamedPipeHandleState(pipe.write_end, &no_wait, nullptr, nullptr));
    StandardHandle out(STD_OUTPUT_HANDLE, pipe.write_end);
    const std::string data = calc::test::numbered_bytes(100000);
    calc::test::PipeDrain drain(
        data.size(), [&] { return read_part(pipe.read_end); },
        [&] { close_handle(pipe.read_end); });
    SetLastError(ERROR_FILE_NOT_FOUND);
    std::size_t taken = calc::platform::write_to_handle(1, data.data(), data.size());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    close_handle(pipe.write_end);
    EXPECT_EQ(taken, data.size());
    EXPECT_TRUE(drain.received() == data) << "received " << drain.received().size() << " bytes";
}

TEST(Win32Write, AClosedReaderEndsTheWriteWithWhatWasTaken) {
    Pipe pipe;
    close_handle(pipe.read_end);
    StandardHandle out(STD_OUTPUT_HANDLE, pipe.write_end);
    EXPECT_EQ(calc::platform::write_to_handle(1, "(1,2)", 5), 0u);
}

// A blocking read of an empty pipe, cancelled from another thread: the read says it was
// cut short (as at a console when Ctrl-C is pressed), is made again, and delivers what
// comes later.
TEST(Win32Read, CutShortIsMadeAgain) {
    Pipe pipe;
    StandardHandle in(STD_INPUT_HANDLE, pipe.read_end);
    HANDLE reader = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(),
                                &reader, 0, FALSE, DUPLICATE_SAME_ACCESS));
    bool cancelled = false;
    std::thread canceller([&] {
        // Until the read is under way there is nothing to cancel.
        while (!CancelSynchronousIo(reader)) Sleep(1);
        cancelled = true;
        Sleep(20);
        DWORD wrote = 0;
        WriteFile(pipe.write_end, "(1,2)\n", 6, &wrote, nullptr);
    });
    char into[16];
    long got = calc::platform::read_handle(0, into, sizeof into);
    canceller.join();
    CloseHandle(reader);
    EXPECT_TRUE(cancelled);
    ASSERT_EQ(got, 6);
    EXPECT_EQ(std::string(into, 6), "(1,2)\n");
}

// A pipe in no-wait mode with nothing in it yet: the read waits as a blocking one would.
TEST(Win32Read, ANoWaitPipeIsWaitedFor) {
    Pipe pipe;
    DWORD no_wait = PIPE_NOWAIT;
    ASSERT_TRUE(SetNamedPipeHandleState(pipe.read_end, &no_wait, nullptr, nullptr));
    StandardHandle in(STD_INPUT_HANDLE, pipe.read_end);
    std::thread writer([&] {
        Sleep(20);
        DWORD wrote = 0;
        WriteFile(pipe.write_end, "(3,4)", 5, &wrote, nullptr);
    });
    char into[16];
    long got = calc::platform::read_handle(0, into, sizeof into);
    writer.join();
    EXPECT_EQ(got, 5);
}

// The writer gone is the end of input; no handle at all is an error.
TEST(Win32Read, EndOfInputAndError) {
    Pipe pipe;
    close_handle(pipe.write_end);
    char into[4];
    {
        StandardHandle in(STD_INPUT_HANDLE, pipe.read_end);
        EXPECT_EQ(calc::platform::read_handle(0, into, sizeof into), 0);
    }
    StandardHandle none(STD_INPUT_HANDLE, nullptr);
    EXPECT_EQ(calc::platform::read_handle(0, into, sizeof into), -1);
    EXPECT_EQ(calc::platform::read_handle(3, into, sizeof into), -1);
}

// A file of these bytes, open for reading and deleted when closed.
HANDLE temporary_file(const std::string& bytes) {
    char directory[MAX_PATH];
    char name[MAX_PATH];
    GetTempPathA(MAX_PATH, directory);
    GetTempFileNameA(directory, "cc", 0, name);
    HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    DWORD wrote = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    return h;
}

TEST(Win32Handle, KindOfEachHandle) {
    Pipe pipe;
    {
        StandardHandle in(STD_INPUT_HANDLE, pipe.read_end);
        EXPECT_EQ(calc::platform::handle_kind(0), HandleKind::pipe);
    }
    HANDLE null_device = CreateFileA("NUL", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    {
        StandardHandle out(STD_OUTPUT_HANDLE, null_device);
        EXPECT_EQ(calc::platform::handle_kind(1), HandleKind::character_device);
    }
    CloseHandle(null_device);
    HANDLE file = temporary_file("x");
    {
        StandardHandle err(STD_ERROR_HANDLE, file);
        EXPECT_EQ(calc::platform::handle_kind(2), HandleKind::file);
    }
    CloseHandle(file);
    // No handle is nothing that takes a terminal's buffering.
    StandardHandle none(STD_OUTPUT_HANDLE, nullptr);
    EXPECT_EQ(calc::platform::handle_kind(1), HandleKind::file);
}

// The rewind after byte 26 moves back from the current position.
TEST(Win32Handle, SeekMovesFromTheCurrentPosition) {
    HANDLE file = temporary_file("(1,2)\x1a(3,4)");
    StandardHandle in(STD_INPUT_HANDLE, file);
    char into[16];
    ASSERT_EQ(calc::platform::read_handle(0, into, sizeof into), 11);
    calc::platform::seek_handle(0, -5);
    ASSERT_EQ(calc::platform::read_handle(0, into, sizeof into), 5);
    EXPECT_EQ(std::string(into, 5), "(3,4)");
    CloseHandle(file);
}

}  // namespace
