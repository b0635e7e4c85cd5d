#include <errno.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/handles.h"

namespace calc::platform {
namespace {

// The non-blocking flag lives on the open file, which the handle may share with another
// process that set it. A handle in that mode answers "try again" where a blocking one
// would wait, which is neither an end of input nor a failed write.
bool would_block(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace

bool wait_for_handle(int handle, Readiness readiness) {
    const short events = readiness == Readiness::readable ? POLLIN : POLLOUT;
    pollfd ready{handle, events, 0};
    for (;;) {
        if (::poll(&ready, 1, -1) >= 0) return true;
        if (errno != EINTR) return false;
    }
}

long read_handle(int handle, char* into, std::size_t n) {
    for (;;) {
        ssize_t got = ::read(handle, into, n);
        if (got >= 0) return static_cast<long>(got);
        if (errno == EINTR) continue;
        if (!would_block(errno) || !wait_for_handle(handle, Readiness::readable)) return -1;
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
                   (!would_block(errno) || !wait_for_handle(handle, Readiness::writable))) {
            break;
        }
    }
    errno = saved_errno;
    return taken;
}

HandleKind handle_kind(int handle) {
    struct stat status;
    if (::fstat(handle, &status) != 0) return HandleKind::file;
    if (S_ISCHR(status.st_mode)) return HandleKind::character_device;
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) return HandleKind::pipe;
    return HandleKind::file;
}

void seek_handle(int handle, long offset) {
    (void)::lseek(handle, static_cast<off_t>(offset), SEEK_CUR);
}

}  // namespace calc::platform
