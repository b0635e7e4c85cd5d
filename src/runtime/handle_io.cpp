#include "runtime/handle_io.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

namespace calc {

// The non-blocking flag lives on the open file, which the handle may share with another
// process that set it. A handle in that mode answers "try again" where a blocking one
// would wait, which is neither an end of input nor a failed write.
bool handle_would_block(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

bool wait_for_handle(int handle, short events) {
    pollfd ready{handle, events, 0};
    for (;;) {
        if (::poll(&ready, 1, -1) >= 0) return true;
        if (errno != EINTR) return false;
    }
}

std::size_t write_to_handle(int handle, const char* from, std::size_t n) {
    // errno belongs to whatever this may have interrupted (the exit paths run inside a
    // signal handler): it is left as it was found.
    const int saved_errno = errno;
    std::size_t taken = 0;
    while (taken < n) {
        ssize_t wrote = ::write(handle, from + taken, n - taken);
        if (wrote > 0) {
            taken += static_cast<std::size_t>(wrote);
        } else if (wrote == 0) {
            break;
        } else if (errno != EINTR &&
                   (!handle_would_block(errno) || !wait_for_handle(handle, POLLOUT))) {
            break;
        }
    }
    errno = saved_errno;
    return taken;
}

}  // namespace calc
