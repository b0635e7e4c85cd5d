// The devices of handles 0, 1 and 2 and of every other handle, for the device layer of
// either platform (posix_device.cpp, wasm_device.cpp): the platform gives the four
// operations, this builds the three devices on them once. Any other handle reads nothing,
// takes nothing and is no device.
#pragma once

#include <cstddef>

#include "streams/device.h"

namespace calc {

inline long refuse_read(void*, char*, std::size_t) {
    return -1;
}
inline long refuse_write(void*, const char*, std::size_t) {
    return 0;
}
inline void ignore_seek(void*, long) {}
inline bool no_device(void*) {
    return false;
}

// The handle a device's context names.
inline int descriptor(void* context) {
    return *static_cast<int*>(context);
}

// All of it is constant-initialised: no guard, nothing to construct at start.
template <long (*Read)(void*, char*, std::size_t), long (*Write)(void*, const char*, std::size_t),
          void (*Seek)(void*, long), bool (*IsCharacterDevice)(void*)>
const Device& standard_device(int handle) {
    static int descriptors[3] = {0, 1, 2};
    static const Device devices[3] = {
        {&descriptors[0], Read, Write, Seek, IsCharacterDevice},
        {&descriptors[1], Read, Write, Seek, IsCharacterDevice},
        {&descriptors[2], Read, Write, Seek, IsCharacterDevice},
    };
    static const Device refusing = {nullptr, refuse_read, refuse_write, ignore_seek, no_device};
    if (handle < 0 || handle > 2) return refusing;
    return devices[handle];
}

}  // namespace calc
