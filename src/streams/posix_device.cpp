// The devices of the operating-system handles 0, 1 and 2. Only system calls that are
// async-signal-safe: the standard error stream writes through here from the
// floating-point fault handler.
#include <errno.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "streams/posix_device.h"
#include "streams/standard_devices.h"

#include "runtime/handle_io.h"

namespace calc {
namespace {

long posix_read(void* context, char* into, std::size_t n) {
    const int handle = descriptor(context);
    for (;;) {
        ssize_t got = ::read(handle, into, n);
        if (got >= 0) return static_cast<long>(got);
        if (errno == EINTR) continue;
        if (!handle_would_block(errno) || !wait_for_handle(handle, POLLIN)) return -1;
    }
}

// Keeps writing until the handle has taken everything: a pipe or terminal may take a
// request in parts, and a signal may interrupt it.
long posix_write(void* context, const char* from, std::size_t n) {
    return static_cast<long>(write_to_handle(descriptor(context), from, n));
}

void posix_seek(void* context, long offset) {
    (void)::lseek(descriptor(context), static_cast<off_t>(offset), SEEK_CUR);
}

bool posix_is_character_device(void* context) {
    struct stat status;
    if (::fstat(descriptor(context), &status) != 0) return false;
    return S_ISCHR(status.st_mode);
}

}  // namespace

const Device& posix_device(int handle) {
    return standard_device<posix_read, posix_write, posix_seek, posix_is_character_device>(handle);
}

}  // namespace calc
