// A standard input stream driven from memory: the input is given as the requests a console
// would answer, one typed line each, and the stream reads it through a 516-byte block of
// the test's own (or through no block at all).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "streams/istream.h"
#include "streams/memory_device.h"
#include "streams/streambuf.h"

namespace calc::test {

class InputConsole {
  public:
    // Each string is what one request delivers.
    explicit InputConsole(std::vector<std::string> requests, bool with_block = true) {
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
        streambuf_create_on(buf, memory.device, with_block ? block : nullptr);
        in.buf = &buf;
    }
    InputConsole(const InputConsole&) = delete;
    InputConsole& operator=(const InputConsole&) = delete;

    // Everything still to be read: what the buffer holds, then what the device holds.
    std::string unread() {
        std::string rest;
        for (int c = streambuf_take(buf); c != end_of_input; c = streambuf_take(buf))
            rest += static_cast<char>(c);
        return rest;
    }

    std::string text;
    std::vector<std::size_t> ends;
    MemoryDevice memory;
    char block[block_size] = {};
    StreamBuf buf;
    InputStream in;
};

}  // namespace calc::test
