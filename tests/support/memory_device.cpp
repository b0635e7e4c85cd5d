/*
 * Backs a stream device with arrays in memory. Attaching stores four callbacks and the struct's
 * own address, which each callback turns back into the struct. Reads copy up to the nearest
 * request end and advance the position, writes append up to a limit, and seeks only add up
 * offsets, moving nothing.
 */
#include "support/memory_device.h"

namespace calc {
namespace {

MemoryDevice& self(void* context) { return *static_cast<MemoryDevice*>(context); }

// Where the current request ends: the first boundary beyond the position.
std::size_t request_end(const MemoryDevice& m) {
    if (m.request_ends == nullptr) return m.input_size;
    // A boundary equal to the position is used up: with ends 3 and 7, a read at 3 runs to 7
    // instead of giving 0 bytes.
    for (std::size_t i = 0; i < m.request_count; ++i)
        if (m.request_ends[i] > m.input_position)
            return m.request_ends[i] < m.input_size ? m.request_ends[i] : m.input_size;
    return m.input_size;
}

long memory_read(void* context, char* into, std::size_t n) {
    MemoryDevice& m = self(context);
    ++m.read_calls;
    if (m.read_error) return -1;
    std::size_t available = request_end(m) - m.input_position;
    std::size_t count = n < available ? n : available;
    for (std::size_t i = 0; i < count; ++i) into[i] = m.input[m.input_position + i];
    m.input_position += count;
    return static_cast<long>(count);
}

long memory_write(void* context, const char* from, std::size_t n) {
    MemoryDevice& m = self(context);
    ++m.write_calls;
    std::size_t room = m.write_limit - m.output_size;
    std::size_t count = n < room ? n : room;
    // Bytes beyond the capacity are dropped but still counted as taken.
    for (std::size_t i = 0; i < count; ++i)
        if (m.output_size + i < m.output_capacity) m.output[m.output_size + i] = from[i];
    m.output_size += count;
    return static_cast<long>(count);
}

void memory_seek(void* context, long offset) {
    MemoryDevice& m = self(context);
    ++m.seek_calls;
    m.seek_total += offset;
}

bool memory_is_character_device(void* context) { return self(context).character_device; }

}  // namespace

void memory_device_attach(MemoryDevice& memory) {
    memory.device = Device{&memory, memory_read, memory_write, memory_seek,
                           memory_is_character_device};
}

}  // namespace calc
