// The devices of handles 0, 1 and 2 in the WebAssembly build. There are no system calls
// there, only what the host gives: the four operations of a device are imported, answered
// by Node's file system (web/node_device.js) or, in the page, by its worker from the
// terminal on the page (web/worker.js). The host waits where a blocking handle would.
#include "streams/posix_device.h"
#include "streams/standard_devices.h"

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

}  // namespace

const Device& posix_device(int handle) {
    return standard_device<host_read, host_write, host_seek, host_is_character_device>(handle);
}

}  // namespace calc
