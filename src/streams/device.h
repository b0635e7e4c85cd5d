// The device behind a stream: how a stream buffer reaches an operating-system handle.
//
// Four operations, nothing more: read up to n bytes, write n bytes, move the position by a
// signed count, and ask whether the handle is a character device. The program's devices
// are handles 0, 1 and 2 (handle_device.h); tests and fuzz targets drive the same streams
// from memory (memory_device.h).
#pragma once

#include <cstddef>

namespace calc {

struct Device {
    void* context;
    // Bytes delivered, 0 at the end of input, -1 on an error.
    long (*read)(void* context, char* into, std::size_t n);
    // Bytes taken (fewer than n, or -1, is a failure).
    long (*write)(void* context, const char* from, std::size_t n);
    // Move the position by a signed count relative to the current one; no result.
    void (*seek)(void* context, long offset);
    // True when the handle is a device (console, null device, ...) rather than a disk file.
    bool (*is_character_device)(void* context);
};

}  // namespace calc
