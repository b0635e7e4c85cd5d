// The devices of handles 0, 1 and 2 and of every other handle. Only calls that are safe in
// the fault entry: the standard error stream writes through here from it.
#include "streams/handle_device.h"

#include "platform/handles.h"

namespace calc {
namespace {

int handle_of(void* context) {
    return *static_cast<int*>(context);
}

long handle_read(void* context, char* into, std::size_t n) {
    return platform::read_handle(handle_of(context), into, n);
}

// A pipe or terminal may take a request in parts, and a signal may interrupt it: the
// platform keeps writing until the handle has taken everything.
long handle_write(void* context, const char* from, std::size_t n) {
    return static_cast<long>(platform::write_to_handle(handle_of(context), from, n));
}

void handle_seek(void* context, long offset) {
    platform::seek_handle(handle_of(context), offset);
}

bool handle_is_character_device(void* context) {
    return platform::handle_kind(handle_of(context)) == platform::HandleKind::character_device;
}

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

// All of it is constant-initialised: no guard, nothing to construct at start.
int handles[3] = {0, 1, 2};
const Device devices[3] = {
    {&handles[0], handle_read, handle_write, handle_seek, handle_is_character_device},
    {&handles[1], handle_read, handle_write, handle_seek, handle_is_character_device},
    {&handles[2], handle_read, handle_write, handle_seek, handle_is_character_device},
};
const Device refusing = {nullptr, refuse_read, refuse_write, ignore_seek, no_device};

}  // namespace

const Device& handle_device(int handle) {
    if (handle < 0 || handle > 2) return refusing;
    return devices[handle];
}

}  // namespace calc
