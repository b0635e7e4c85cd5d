// The WebAssembly build has no system calls, only what the host gives: the four operations
// are imported, answered by Node's file system (web/node_device.js) or, in the page, by its
// worker from the terminal on the page (web/worker.js). The host retries an interrupted
// call and waits where a blocking handle would; what is left here is writing the rest of
// a request the host took in part.
#include "platform/handles.h"

extern "C" {
// Bytes delivered, 0 at the end of input, -1 on an error.
long calc_device_read(int handle, char* into, std::size_t n);
// Bytes taken, 0 when the handle takes nothing more (an error included).
long calc_device_write(int handle, const char* from, std::size_t n);
void calc_device_seek(int handle, long offset);
int calc_device_is_character_device(int handle);
}

namespace calc::platform {

long read_handle(int handle, char* into, std::size_t n) {
    return calc_device_read(handle, into, n);
}

std::size_t write_to_handle(int handle, const char* from, std::size_t n) {
    std::size_t taken = 0;
    while (taken < n) {
        long wrote = calc_device_write(handle, from + taken, n - taken);
        if (wrote <= 0) break;
        taken += static_cast<std::size_t>(wrote);
    }
    return taken;
}

// The host answers each call only once it could be made.
bool wait_for_handle(int, Readiness) {
    return true;
}

// The host tells a terminal from the rest, no more.
HandleKind handle_kind(int handle) {
    return calc_device_is_character_device(handle) != 0 ? HandleKind::character_device
                                                        : HandleKind::file;
}

void seek_handle(int handle, long offset) {
    calc_device_seek(handle, offset);
}

}  // namespace calc::platform
