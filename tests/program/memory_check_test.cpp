/*
 * Checks the arithmetic of a memory check on fixed addresses and limits given in tables. One
 * function turns a stack position and the bytes still to come below it into a size in whole pages;
 * the other holds a data size and a stack size against two limits. Each is tested apart, the
 * second on a fixed stack size.
 */
#include "program/memory_check.h"

#include <gtest/gtest.h>

namespace {

using calc::MemoryLimits;
using calc::StackPosition;
using calc::memory_short;
using calc::no_limit;
using calc::whole_stack_needed;

// The stack is counted in whole pages from the top of its mapping down to the page that
// holds its deepest byte.
TEST(WholeStackNeeded, CountsWholePagesFromTheTop) {
    struct Row {
        const char* shows;
        std::uintptr_t top, here;
        std::uint64_t below, needed;
    };
    // In the second row 0xF800 - 0x801 = 0xEFFF, in the page at 0xE000, so 0x10000 - 0xE000 =
    // 0x2000 is needed.
    const Row rows[] = {
        {"deepest byte at the start of a page: that page counts", 0x10000, 0xF800, 0x800, 0x1000},
        {"one byte further: the page under it too", 0x10000, 0xF800, 0x801, 0x2000},
        {"a top inside a page counts up to that page's end", 0xFFF8, 0xF000, 0, 0x1000},
        {"the start's own use counts with what lies below", 0x20000, 0x1E100, 0x1000, 0x3000},
        {"nothing below: the pages the start already takes", 0x20000, 0x1E100, 0, 0x2000},
    };
    for (const Row& r : rows) {
        StackPosition at;
        at.top = r.top;
        at.here = r.here;
        // The expected sizes in the rows hold for this page size only.
        at.page = 0x1000;
        EXPECT_EQ(whole_stack_needed(at, r.below), r.needed) << r.shows;
    }
}

TEST(MemoryShort, OnlyWhenALimitLeavesTooLittle) {
    struct Row {
        const char* shows;
        MemoryLimits limits;
        bool is_short;
    };
    const std::uint64_t data = 0x5000, stack = 0x3000;
    // Limits stand as address space, then stack. The first is held against the sum, 0x8000, the
    // second against 0x3000 alone; meeting the need exactly is enough.
    const Row rows[] = {
        {"no limits", {no_limit, no_limit}, false},
        {"a stack limit of exactly the need", {no_limit, stack}, false},
        {"a stack limit one byte short", {no_limit, stack - 1}, true},
        {"an address space of exactly data and stack", {data + stack, no_limit}, false},
        {"an address space one byte short", {data + stack - 1, no_limit}, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(memory_short(r.limits, data, stack), r.is_short) << r.shows;
    }
}

}  // namespace
