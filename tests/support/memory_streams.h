// Streams over memory for the unit tests: the devices, the streams on them, and the
// standard streams pointed at memory for a fixture's lifetime.
//
//   InputDevice    input given as the requests a console answers, one typed line each
//   InputConsole   an input stream on an InputDevice, through a block of its own or none
//   OutputDevice   a device taking output, its bytes read back as a string
//   MemoryOutput   an output stream on an OutputDevice, with the options a test needs
//   ErrorCapture   the standard error stream on an OutputDevice while it lives
//   ConsoleStreams standard input, output and error on memory as on a console, while it lives
//
// The MemoryDevice of each is public: a test may set a write limit or a read error on it,
// or read its counts of calls, at any point.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "streams/istream.h"
#include "support/memory_device.h"
#include "streams/ostream.h"
#include "streams/standard.h"
#include "streams/streambuf.h"

namespace calc::test {

// The bits of a double: comparisons that tell -0 from +0 and show every last digit.
inline std::uint64_t bits(double d) {
    return std::bit_cast<std::uint64_t>(d);
}

// A device keeps a pointer to its fixture's own fields, so no fixture may be copied or moved.
struct Pinned {
    Pinned() = default;
    Pinned(const Pinned&) = delete;
    Pinned& operator=(const Pinned&) = delete;
};

// A write limit no test reaches.
inline constexpr std::size_t no_limit = static_cast<std::size_t>(-1);

// ---- input -------------------------------------------------------------------------

// Each string is what one read request delivers at most; no requests is empty input.
struct InputDevice : Pinned {
    explicit InputDevice(std::vector<std::string> requests) {
        std::size_t end = 0;
        for (const std::string& r : requests) {
            text += r;
            end += r.size();
            ends.push_back(end);
        }
        memory.input = text.data();
        memory.input_size = text.size();
        memory.request_ends = ends.data();
        memory.request_count = ends.size();
        memory_device_attach(memory);
    }

    std::string text;
    std::vector<std::size_t> ends;
    MemoryDevice memory;
};

// An input stream on the requests, reading through a 516-byte block of its own, or through
// no block at all.
struct InputConsole : InputDevice {
    explicit InputConsole(std::vector<std::string> requests, bool with_block = true)
        : InputDevice(std::move(requests)) {
        streambuf_create_on(buf, memory.device, with_block ? block : nullptr);
        in.buf = &buf;
    }

    // Everything still to be read, taken through the buffer: what it holds (put-back
    // characters included), then what the device still delivers.
    std::string unread() {
        std::string rest;
        for (int c = streambuf_take(buf); c != end_of_input; c = streambuf_take(buf))
            rest += static_cast<char>(c);
        return rest;
    }

    char block[block_size] = {};
    StreamBuf buf;
    InputStream in;
};

// ---- output ------------------------------------------------------------------------

// A device taking output: it holds more than any test writes.
struct OutputDevice : Pinned {
    explicit OutputDevice(bool character_device = false, std::size_t write_limit = no_limit) {
        memory.output = output;
        memory.output_capacity = sizeof output;
        memory.character_device = character_device;
        memory.write_limit = write_limit;
        memory_device_attach(memory);
    }

    // The bytes that reached the device.
    std::string written() const { return std::string(output, memory.output_size); }
    // From now on the device takes nothing more (until the limit is raised again).
    void refuse() { memory.write_limit = memory.output_size; }

    char output[8192] = {};
    MemoryDevice memory;
};

struct OutputOptions {
    bool block = true;                   // false: no block, each piece written at once
    bool unit_buffered = false;          // the stream flushes after every field
    bool character_device = false;       // the device answers that it is a console
    std::size_t write_limit = no_limit;  // bytes the device takes in all before refusing
};

// An output stream with the program's format settings, on an output device.
struct MemoryOutput : OutputDevice {
    explicit MemoryOutput(OutputOptions options = {})
        : OutputDevice(options.character_device, options.write_limit) {
        streambuf_create_on(buf, memory.device, options.block ? block : nullptr);
        stream.buf = &buf;
        if (options.unit_buffered) stream.format.flags |= flush_each_write_format;
    }

    // What the buffer still holds back.
    std::string held() const { return std::string(buf.put_base, buf.put_next); }
    // What reached the device, after a flush of what the buffer still holds.
    std::string flushed() {
        flush(stream);
        return written();
    }

    char block[block_size] = {};
    StreamBuf buf;
    OutputStream stream;
};

// ---- the standard streams ------------------------------------------------------------

// The standard error stream on memory while this lives, with no block of its own like the
// program's: each piece is written at once. The stream as it was is put back afterwards.
class ErrorCapture : public OutputDevice {
  public:
    explicit ErrorCapture(std::size_t write_limit = no_limit)
        : OutputDevice(false, write_limit), saved(standard_error) {
        streambuf_create_on(buf, memory.device, nullptr);
        standard_error = OutputStream{};
        standard_error.buf = &buf;
    }
    ~ErrorCapture() { standard_error = saved; }

    std::string text() const { return written(); }

  private:
    StreamBuf buf;
    OutputStream saved;
};

// The three standard streams on memory while this lives, as on a console: input from the
// requests through a block, tied to standard output; standard output with a block and
// unit-buffered, and standard error with none, both on one character device, which thus
// shows every write in the order it was made. The streams as they were are put back
// afterwards.
class ConsoleStreams : Pinned {
  public:
    explicit ConsoleStreams(std::vector<std::string> requests)
        : input(std::move(requests)),
          screen(true),
          saved_input(standard_input),
          saved_output(standard_output),
          saved_error(standard_error) {
        streambuf_create_on(out_buf, screen.memory.device, out_block);
        streambuf_create_on(err_buf, screen.memory.device, nullptr);
        standard_input = InputStream{};
        standard_input.buf = &input.buf;
        standard_output = OutputStream{};
        standard_output.buf = &out_buf;
        standard_output.format.flags |= flush_each_write_format;
        standard_error = OutputStream{};
        standard_error.buf = &err_buf;
        standard_input.tie = &standard_output;
    }
    ~ConsoleStreams() {
        standard_input = saved_input;
        standard_output = saved_output;
        standard_error = saved_error;
    }

    InputConsole input;   // its buffer serves standard input
    OutputDevice screen;  // standard output and standard error

  private:
    char out_block[block_size] = {};
    StreamBuf out_buf;
    StreamBuf err_buf;
    InputStream saved_input;
    OutputStream saved_output;
    OutputStream saved_error;
};

}  // namespace calc::test
