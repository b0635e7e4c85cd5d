// Dropping one byte value from a span in place, 32 bytes at a time: the kernel of text
// mode's input translation, which drops every carriage return. Vector code for it lives
// in drop_byte.cpp only; text_read.cpp calls it and knows nothing of how it is done.
#pragma once

#include <cstddef>

namespace calc {

struct Dropped {
    std::size_t scanned;  // bytes passed over: all n, or a multiple of 32 short of them
    std::size_t kept;     // of those, the ones not dropped, now at the front
};

// Moves the bytes of [from, from + n) other than `dropped` down to `to` (to <= from), in
// their order, a chunk of 32 at a time (the last one shorter), up to the chunk that holds
// a byte equal to `stop`: that chunk and the bytes after it are left untouched. Between
// `to` plus the count kept and the end of what was scanned the bytes are undefined
// afterwards.
Dropped drop_byte_by_chunks(const char* from, char* to, std::size_t n, char dropped, char stop);

// Each version of drop_byte_by_chunks, so that tests hold every one this processor can
// run against the same reference; drop_byte_by_chunks picks one of them.
namespace drop_byte_versions {

// Byte by byte: what processors without SSE2 run.
Dropped bytewise(const char* from, char* to, std::size_t n, char dropped, char stop);

#if defined(__SSE2__)
// SSE2 alone: chunks without the byte and with it at every other position packed at once,
// the rest byte by byte.
Dropped sse2(const char* from, char* to, std::size_t n, char dropped, char stop);

// SSSE3's byte shuffle, for every arrangement; only where shuffles_supported().
Dropped shuffles(const char* from, char* to, std::size_t n, char dropped, char stop);
bool shuffles_supported();
#endif

}  // namespace drop_byte_versions

}  // namespace calc
