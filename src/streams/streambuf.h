// A stream buffer, its life cycle and its output side (the input side is
// streambuf_input.h): one 516-byte block on a handle. Bytes 0 to 3 are put-back room (input
// only), bytes 4 to 515 the 512-byte working area.
//
// Its whole state is a few pointers. For output: the put area [put_base, put_end) with
// put_next the next free position; empty at creation (all three at byte 4), set to the
// whole working area by the first put. For input: the characters available are
// [get_next, get_end).
#pragma once

#include <cstddef>

#include "streams/bytes.h"
#include "streams/device.h"
#include "streams/text_read.h"
#include "streams/text_write.h"

namespace calc {

inline constexpr std::size_t block_size = 516;
inline constexpr std::size_t putback_room = 4;
inline constexpr std::size_t area_size = block_size - putback_room;  // 512

// The end-of-input indication: differs from every byte value 0..255.
inline constexpr int end_of_input = -1;

struct StreamBuf {
    const Device* device = nullptr;  // the handle both sides reach
    TextInput text_input;            // the end mark of the input translation
    char* block = nullptr;           // 516 bytes, or null when none could be obtained
    bool owns_block = false;         // the block came from the pool and goes back on release
    char* put_base = nullptr;
    char* put_next = nullptr;
    char* put_end = nullptr;
    char* get_next = nullptr;
    char* get_end = nullptr;
    // Input without a block: one byte at a time, behind the same 4 bytes of put-back room.
    char spare[putback_room + 1] = {};
};

// ---- life cycle --------------------------------------------------------------------

// Obtains a free block of the static pool (two blocks) and sets the areas empty. Without a
// block (none free) the buffer still works: each character put goes to the handle on its own.
void streambuf_create(StreamBuf& buf, const Device& device);

// Same, over a block the caller owns (tests, fuzz targets): nothing is allocated.
void streambuf_create_on(StreamBuf& buf, const Device& device, char* block);

// Writes what is still pending, then gives the block back to the pool (when
// streambuf_create obtained it).
void streambuf_release(StreamBuf& buf);

// ---- output ------------------------------------------------------------------------

// Stores c and answers it (as an unsigned char value), or answers end_of_input when room
// could not be made.
int streambuf_put(StreamBuf& buf, char c);

// The part of streambuf_put_bytes for bytes that do not fit in the room left: copies what
// fits, then makes room area by area for the rest.
std::size_t streambuf_put_bytes_overflow(StreamBuf& buf, const char* bytes, std::size_t n);

// Copies as many as fit, makes room for the rest when it can; answers the number taken.
// Without a block the bytes go to the handle at once, as one piece.
inline std::size_t streambuf_put_bytes(StreamBuf& buf, const char* bytes, std::size_t n) {
    // The common case: the bytes fit in the put area as it is (which also holds for an
    // empty span, with or without a block).
    if (n <= static_cast<std::size_t>(buf.put_end - buf.put_next)) {
        copy_bytes(buf.put_next, bytes, n);
        buf.put_next += n;
        return n;
    }
    return streambuf_put_bytes_overflow(buf, bytes, n);
}

// Writes all pending characters; false when that write failed.
bool streambuf_flush(StreamBuf& buf);

}  // namespace calc
