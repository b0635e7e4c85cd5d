// The memory check at start: whether the process's limits leave room for its static data
// and for the stack that its deepest path takes. The process makes no heap, and its static
// data is in place before it runs: the limits that can still stop it are those of the
// stack and of the address space, which the stack's growth counts against.
#pragma once

#include <cstdint>

namespace calc {

inline constexpr std::uint64_t no_limit = UINT64_MAX;

// Soft limits in bytes, no_limit where there is none.
struct MemoryLimits {
    std::uint64_t address_space = no_limit;
    std::uint64_t stack = no_limit;
};

// Where the process's stack stands at the check: its top (the end of the mapping, the
// highest address plus one), the check's own position, and the page size. The stack
// grows down from the top in whole pages.
struct StackPosition {
    std::uintptr_t top = 0;
    std::uintptr_t here = 0;
    std::uint64_t page = 4096;
};

// The bytes of stack the whole run takes: from the top down to `below` bytes under the
// check's position, in whole pages, as the system counts it against the limit.
std::uint64_t whole_stack_needed(const StackPosition& at, std::uint64_t below);

// Whether the limits leave too little: the stack needs `stack` bytes, and the address
// space the static data and that stack.
bool memory_short(const MemoryLimits& limits, std::uint64_t static_data, std::uint64_t stack);

// The check as this process stands: its limits, its static data and its stack.
bool process_memory_short();

}  // namespace calc
