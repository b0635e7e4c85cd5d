// Streams over memory for the complex and dialogue tests: an input stream fed from a string,
// an output stream whose device bytes can be read back, and a capture of the error stream.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "streams/istream.h"
#include "streams/memory_device.h"
#include "streams/ostream.h"
#include "streams/standard.h"
#include "streams/streambuf.h"

namespace calc::testing {

inline std::uint64_t bits(double d) {
    return std::bit_cast<std::uint64_t>(d);
}

// The memory device keeps a pointer to itself, so none of these may be copied or moved.
struct Pinned {
    Pinned() = default;
    Pinned(const Pinned&) = delete;
    Pinned& operator=(const Pinned&) = delete;
};

struct MemoryInput : Pinned {
    explicit MemoryInput(const std::string& text) : text(text) {
        memory.input = this->text.data();
        memory.input_size = this->text.size();
        memory_device_attach(memory);
        streambuf_create_on(buf, memory.device, block);
        stream.buf = &buf;
    }
    // The characters the stream has not handed out yet (put-back ones included), then the
    // ones the device still holds.
    std::string unread() const {
        return std::string(buf.get_next, buf.get_end) + text.substr(memory.input_position);
    }

    std::string text;
    MemoryDevice memory;
    char block[block_size] = {};
    StreamBuf buf;
    InputStream stream;
};

struct MemoryOutput : Pinned {
    MemoryOutput() {
        memory.output = output;
        memory.output_capacity = sizeof output;
        memory_device_attach(memory);
        streambuf_create_on(buf, memory.device, block);
        stream.buf = &buf;
    }
    // What reached the device, after a flush of what the buffer still holds.
    std::string device_bytes() {
        flush(stream);
        return std::string(output, memory.output_size);
    }

    char output[8192] = {};
    MemoryDevice memory;
    char block[block_size] = {};
    StreamBuf buf;
    OutputStream stream;
};

// Sends the standard error stream to memory while it lives; each piece is written at once.
struct ErrorCapture : Pinned {
    ErrorCapture() : saved(standard_error) {
        memory.output = output;
        memory.output_capacity = sizeof output;
        memory_device_attach(memory);
        streambuf_create_on(buf, memory.device, nullptr);
        standard_error = OutputStream{};
        standard_error.buf = &buf;
    }
    ~ErrorCapture() { standard_error = saved; }
    std::string text() const { return std::string(output, memory.output_size); }

    OutputStream saved;
    char output[1024] = {};
    MemoryDevice memory;
    StreamBuf buf;
};

}  // namespace calc::testing
