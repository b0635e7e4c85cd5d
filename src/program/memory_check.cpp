#include "program/memory_check.h"

#include "platform/process.h"

namespace calc {
namespace {

// The most stack any path of the run takes below the check's position: the dialogue with
// its deepest computation, a math error's report, and on the software unit a trap's report
// too (on the x87 a trap's report runs on the SIGFPE action's own stack,
// platform/process_posix.cpp).
// Measured by tests/program/measure_stack.sh on each dialogue of its list (the normal
// end, math errors, a trap from each place one comes from): it fills the stack below the
// check with a pattern, runs the dialogue to the end of the process under gdb and finds
// the lowest byte that changed. The deepest on x86-64: 592 bytes on the x87 build, 1,056
// on the software unit (a 5,000-digit number that overflows while it is read, its report
// included), 4,072 on the sanitizer build (without its leak check at the end, which cannot
// run under a debugger; tests/e2e/memory_limits_e2e_test.cpp runs it under the limit). The
// figures leave room for processors whose calls take more stack (s390x saves 160 bytes a
// call) and for code that changes.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint64_t stack_below_check = 8192;
#else
constexpr std::uint64_t stack_below_check = 4096;
#endif

}  // namespace

std::uint64_t whole_stack_needed(const StackPosition& at, std::uint64_t below) {
    std::uintptr_t top = (at.top + at.page - 1) / at.page * at.page;
    std::uintptr_t deepest = at.here > below ? at.here - below : 0;
    return top - deepest / at.page * at.page;
}

bool memory_short(const MemoryLimits& limits, std::uint64_t static_data, std::uint64_t stack) {
    // Both needs are far below the largest number: the sum cannot wrap.
    return limits.stack < stack || limits.address_space < static_data + stack;
}

bool process_memory_short() {
    volatile char mark = 0;
    StackPosition at;
    at.here = reinterpret_cast<std::uintptr_t>(&mark);
    at.top = platform::stack_top(at.here);
    at.page = platform::page_size();
    MemoryLimits limits;
    limits.address_space = platform::memory_limit(platform::MemoryLimit::address_space);
    limits.stack = platform::memory_limit(platform::MemoryLimit::stack);
    return memory_short(limits, platform::static_data_size(),
                        whole_stack_needed(at, stack_below_check));
}

}  // namespace calc
