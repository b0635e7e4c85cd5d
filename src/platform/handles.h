// The standard handles of the host the program runs on: reading, writing everything,
// waiting until a handle is ready, what kind of handle it is, and moving its position.
// Everything above reaches the host's handles only through here. One implementation per
// host: handles_posix.cpp (system calls), handles_wasm.cpp (the WebAssembly host's
// imports), handles_windows.cpp (Win32).
//
// Handles are numbered 0, 1 and 2 (input, output, error) on every host. Only calls that are
// safe inside the fault entry: the exit paths write their fixed messages through here.
#pragma once

#include <cstddef>

namespace calc::platform {

enum class HandleKind {
    character_device,  // a terminal or console, the null device
    pipe,              // a pipe or socket
    file,              // a disk file, or what cannot be told
};

enum class Readiness { readable, writable };

// Reads up to n bytes: the count delivered, 0 at the end of input, -1 on an error. An
// interrupted read is made again, and a handle in non-blocking mode is waited for, as a
// blocking handle would wait.
long read_handle(int handle, char* into, std::size_t n);

// Writes the n bytes until the handle has taken them all: an interrupted write is made
// again, one the handle would block is waited for, a partial one goes on with the rest.
// Only an error, or a handle that takes nothing, ends it early. Answers the count taken.
// The host's error indicator (errno) is left as it was found.
std::size_t write_to_handle(int handle, const char* from, std::size_t n);

// Waits until the handle is ready to be read or written, or has hung up (which the next
// read or write then reports); an interrupted wait is resumed. False when the wait itself
// fails.
bool wait_for_handle(int handle, Readiness readiness);

HandleKind handle_kind(int handle);

// Moves the handle's position by a signed count from where it is (the rewind after byte
// 26); a handle that cannot move is left as it is.
void seek_handle(int handle, long offset);

}  // namespace calc::platform
