// A device in memory, for tests and fuzz targets: input split into requests the way a
// console delivers lines, output captured up to a limit, every call counted. It allocates
// nothing: the caller owns the arrays.
#pragma once

#include <cstddef>

#include "streams/device.h"

namespace calc {

struct MemoryDevice {
    // Input: each read delivers at most up to the next request boundary, like one typed
    // line per read on a console. `request_ends` (ascending offsets into `input`) may be
    // null: then a read delivers as much as asked for.
    const char* input = nullptr;
    std::size_t input_size = 0;
    std::size_t input_position = 0;
    const std::size_t* request_ends = nullptr;
    std::size_t request_count = 0;
    bool read_error = false;  // every read reports an error

    // Output: bytes land in `output` up to `output_capacity`; the device takes at most
    // `write_limit` bytes in all (a full disk), answering short writes beyond it.
    char* output = nullptr;
    std::size_t output_capacity = 0;
    std::size_t output_size = 0;
    std::size_t write_limit = static_cast<std::size_t>(-1);

    bool character_device = false;

    // What the stream did to the device.
    std::size_t read_calls = 0;
    std::size_t write_calls = 0;
    std::size_t seek_calls = 0;
    long seek_total = 0;

    Device device{};
};

// Points `device` at this memory device; call after filling the fields (and again after
// copying the struct).
void memory_device_attach(MemoryDevice& memory);

}  // namespace calc
