// The devices of handles 0, 1 and 2 in the WebAssembly build. There are no system calls
// there, only what the host gives: the four operations of a device are imported, answered
// by Node's file system (web/node_device.js) or, in the page, by its worker from the
// terminal on the page (web/worker.js). The host waits where a blocking handle would.
#include "streams/posix_device.h"

extern "C" {
// Bytes delivered, 0 at the end of input, -1 on an error.
long calc_device_read(int handle, char* into, std::size_t n);
// Bytes taken, 0 when the handle takes nothing more (an error included).
long calc_device_write(int handle, const char* from, std::size_t n);
void calc_device_seek(int handle, long offset);
int calc_device_is_character_device(int handle);
}

namespace calc {
namespace {

int descriptor(void* context) {
    return *static_cast<int*>(context);
}

long host_read(void* context, char* into, std::size_t n) {
    return calc_device_read(descriptor(context), into, n);
}

// Keeps writing until the handle has taken everything, as on a system: a terminal may take
// a request in parts; a handle that takes nothing more ends it early.
long host_write(void* context, const char* from, std::size_t n) {
    std::size_t taken = 0;
    while (taken < n) {
        long wrote = calc_device_write(descriptor(context), from + taken, n - taken);
        if (wrote <= 0) break;
        taken += static_cast<std::size_t>(wrote);
    }
    return static_cast<long>(taken);
}

void host_seek(void* context, long offset) {
    calc_device_seek(descriptor(context), offset);
}

bool host_is_character_device(void* context) {
    return calc_device_is_character_device(descriptor(context)) != 0;
}

int descriptors[3] = {0, 1, 2};

const Device devices[3] = {
    {&descriptors[0], host_read, host_write, host_seek, host_is_character_device},
    {&descriptors[1], host_read, host_write, host_seek, host_is_character_device},
    {&descriptors[2], host_read, host_write, host_seek, host_is_character_device},
};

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
