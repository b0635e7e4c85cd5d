// The devices of the operating-system handles 0, 1 and 2. Only system calls that are
// async-signal-safe: the standard error stream writes through here from the
// floating-point fault handler.
#include <errno.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "streams/posix_device.h"

namespace calc {
namespace {

int descriptor(void* context) {
    return *static_cast<int*>(context);
}

// The non-blocking flag lives on the open file, which the handle may share with another
// process that set it. A handle in that mode answers "try again" where a blocking one
// would wait, which is neither an end of input nor a failed write.
bool would_block(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

// Waits, as a blocking handle would, until the handle can be read or written (or has
// hung up, which the next call then reports). False when the wait itself fails.
bool wait_until_ready(int handle, short events) {
    pollfd ready{handle, events, 0};
    for (;;) {
        if (::poll(&ready, 1, -1) >= 0) return true;
        if (errno != EINTR) return false;
    }
}

long posix_read(void* context, char* into, std::size_t n) {
    const int handle = descriptor(context);
    for (;;) {
        ssize_t got = ::read(handle, into, n);
        if (got >= 0) return static_cast<long>(got);
        if (errno == EINTR) continue;
        if (!would_block(errno) || !wait_until_ready(handle, POLLIN)) return -1;
    }
}

// Keeps writing until the handle has taken everything: a pipe or terminal may take a
// request in parts, and a signal may interrupt it; only an error or a handle that takes
// nothing more ends it early.
long posix_write(void* context, const char* from, std::size_t n) {
    const int handle = descriptor(context);
    std::size_t taken = 0;
    while (taken < n) {
        ssize_t wrote = ::write(handle, from + taken, n - taken);
        if (wrote > 0) {
            taken += static_cast<std::size_t>(wrote);
        } else if (wrote == 0) {
            break;
        } else if (errno != EINTR && (!would_block(errno) || !wait_until_ready(handle, POLLOUT))) {
            break;
        }
    }
    return static_cast<long>(taken);
}

void posix_seek(void* context, long offset) {
    (void)::lseek(descriptor(context), static_cast<off_t>(offset), SEEK_CUR);
}

bool posix_is_character_device(void* context) {
    struct stat status;
    if (::fstat(descriptor(context), &status) != 0) return false;
    return S_ISCHR(status.st_mode);
}

int descriptors[3] = {0, 1, 2};

const Device devices[3] = {
    {&descriptors[0], posix_read, posix_write, posix_seek, posix_is_character_device},
    {&descriptors[1], posix_read, posix_write, posix_seek, posix_is_character_device},
    {&descriptors[2], posix_read, posix_write, posix_seek, posix_is_character_device},
};

// Any other handle: reads nothing, takes nothing, is no device.
long refuse_read(void*, char*, std::size_t) {
    return -1;
}
long refuse_write(void*, const char*, std::size_t) {
    return 0;
}
void ignore_seek(void*, long) {}
bool no_device(void*) {
    return false;
}

const Device refusing_device = {nullptr, refuse_read, refuse_write, ignore_seek, no_device};

}  // namespace

const Device& posix_device(int handle) {
    if (handle < 0 || handle > 2) return refusing_device;
    return devices[handle];
}

}  // namespace calc
