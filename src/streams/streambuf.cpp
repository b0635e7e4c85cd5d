// The output side of a stream buffer, and its life cycle. Pending characters are
// [put_base, put_next); they reach the handle only when room must be made for another
// character, or at a flush, and always through the text-mode translation.
#include "streams/streambuf.h"

namespace calc {
namespace {

// The blocks streambuf_create hands out: one for standard input, one for standard output.
// A block is free again once the buffer holding it has been released.
constexpr int pool_blocks = 2;
alignas(16) char pool[pool_blocks][block_size];
bool pool_in_use[pool_blocks] = {};

char* obtain_block() {
    for (int i = 0; i < pool_blocks; ++i) {
        if (!pool_in_use[i]) {
            pool_in_use[i] = true;
            return pool[i];
        }
    }
    return nullptr;
}

void return_block(char* block) {
    for (int i = 0; i < pool_blocks; ++i)
        if (block == pool[i]) pool_in_use[i] = false;
}

std::size_t pending_count(const StreamBuf& buf) {
    return static_cast<std::size_t>(buf.put_next - buf.put_base);
}

// Writes the pending characters in one request. When the handle takes only some of them,
// those it took are no longer pending: offering them again would write them twice.
bool write_pending(StreamBuf& buf) {
    std::size_t n = pending_count(buf);
    if (n == 0) return true;
    std::size_t taken = text_write(*buf.device, buf.put_base, n);
    if (taken >= n) return true;
    buf.put_base += taken;
    return false;
}

// Makes the whole working area the empty put area, once nothing is pending any more. On a
// failed write the area stays as it was, so the characters are offered again later.
bool make_room(StreamBuf& buf) {
    if (!write_pending(buf)) return false;
    buf.put_base = buf.block + putback_room;
    buf.put_next = buf.put_base;
    buf.put_end = buf.block + block_size;
    return true;
}

void set_empty(StreamBuf& buf, char* block) {
    buf.block = block;
    buf.owns_block = false;
    if (block != nullptr) {
        buf.put_base = buf.put_next = buf.put_end = block + putback_room;
        buf.get_next = buf.get_end = block + putback_room;
    } else {
        buf.put_base = buf.put_next = buf.put_end = nullptr;
        buf.get_next = buf.get_end = buf.spare + putback_room;
    }
}

// Without a block every character goes to the handle on its own.
int put_direct(StreamBuf& buf, char c) {
    if (text_write(*buf.device, &c, 1) < 1) return end_of_input;
    return static_cast<unsigned char>(c);
}

}  // namespace

void streambuf_create_on(StreamBuf& buf, const Device& device, char* block) {
    buf.device = &device;
    buf.text_input = TextInput{};
    set_empty(buf, block);
}

void streambuf_create(StreamBuf& buf, const Device& device) {
    // A buffer created again without a release gives its old block back first.
    if (buf.owns_block) return_block(buf.block);
    char* block = obtain_block();
    streambuf_create_on(buf, device, block);
    buf.owns_block = block != nullptr;
}

void streambuf_release(StreamBuf& buf) {
    if (buf.block == nullptr) return;
    write_pending(buf);
    if (buf.owns_block) return_block(buf.block);
    // From here on the buffer works without a block rather than on freed memory.
    set_empty(buf, nullptr);
}

int streambuf_put(StreamBuf& buf, char c) {
    if (buf.block == nullptr) return put_direct(buf, c);
    if (buf.put_next == buf.put_end && !make_room(buf)) return end_of_input;
    *buf.put_next++ = c;
    return static_cast<unsigned char>(c);
}

std::size_t streambuf_put_bytes_overflow(StreamBuf& buf, const char* bytes, std::size_t n) {
    // Without a block the bytes go out at once, as one piece.
    if (buf.block == nullptr) return text_write(*buf.device, bytes, n);
    std::size_t taken = 0;
    for (;;) {
        std::size_t room = static_cast<std::size_t>(buf.put_end - buf.put_next);
        std::size_t part = n - taken < room ? n - taken : room;
        copy_bytes(buf.put_next, bytes + taken, part);
        buf.put_next += part;
        taken += part;
        if (taken == n) return n;
        // The area is full and more is to come: room is made exactly where putting the
        // next character on its own would make it.
        if (!make_room(buf)) return taken;
    }
}

bool streambuf_flush(StreamBuf& buf) {
    if (buf.block == nullptr || pending_count(buf) == 0) return true;
    return make_room(buf);
}

}  // namespace calc
