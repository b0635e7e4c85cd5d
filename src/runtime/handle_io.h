// Writing to, and waiting on, an operating-system handle the way a blocking handle would
// behave, whatever mode the open file is in: the stream devices and the fixed messages of
// the exit paths share it, so every line the program writes meets the same patience.
// Only async-signal-safe calls (write, poll): the exit paths run inside the SIGFPE entry.
#pragma once

#include <cstddef>

namespace calc {

// Waits until the handle is ready for `events` (POLLIN or POLLOUT) or has hung up (which
// the next read or write then reports); an interrupted wait is resumed. False when the
// wait itself fails.
bool wait_for_handle(int handle, short events);

// True when errno tells that a non-blocking handle would have had to wait.
bool handle_would_block(int error);

// Writes the n bytes to the handle until it has taken them all: an interrupted write is
// made again, one the handle would block is waited for, a partial one goes on with the
// rest. Only an error, or a handle that takes nothing, ends it early. Answers the count
// taken.
std::size_t write_to_handle(int handle, const char* from, std::size_t n);

}  // namespace calc
