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

// The versions of drop_byte_by_chunks this processor can run (the one it picks among
// them), so that tests hold each against the same reference.
struct DropByteVersion {
    const char* name;
    Dropped (*run)(const char* from, char* to, std::size_t n, char dropped, char stop);
};
inline constexpr std::size_t max_drop_byte_versions = 3;
// Fills `into` (room for max_drop_byte_versions) and answers how many there are.
std::size_t drop_byte_versions(DropByteVersion* into);

}  // namespace calc
