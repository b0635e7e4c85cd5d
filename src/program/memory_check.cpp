#include "program/memory_check.h"

#include <sys/resource.h>
#include <unistd.h>

#if defined(__linux__) && !defined(__wasm__)
#include <sys/auxv.h>
#endif

// The bounds of the static data (initialised and uninitialised), set by the linker under
// its own names.
#if defined(__wasm__)
extern "C" char __global_base[], __data_end[];
#define CALC_STATIC_DATA_START __global_base
#define CALC_STATIC_DATA_END __data_end
#else
extern "C" char __data_start[], _end[];
#define CALC_STATIC_DATA_START __data_start
#define CALC_STATIC_DATA_END _end
#endif

namespace calc {
namespace {

// The most stack any path of the run takes below the check's position: the dialogue with
// its deepest computation, a math error's report, and on the software unit a trap's report
// too (on the x87 a trap's report runs on the SIGFPE entry's own stack, runtime/exit.cpp).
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

std::uint64_t soft_limit(int resource) {
    struct rlimit limit {};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return no_limit;
    return limit.rlim_cur;
}

#if defined(__linux__) && !defined(__wasm__)
std::uint64_t length_of(const char* text) {
    std::uint64_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}
#endif

// The top of the stack. The kernel puts the program's path first, at the very top, one
// pointer's width below the end of the mapping; the auxiliary vector says where. Without
// it the stack is taken to start at the check, so that only what lies below counts.
std::uintptr_t stack_top(std::uintptr_t here) {
#if defined(__linux__) && !defined(__wasm__)
    const char* path = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (path != nullptr) {
        return reinterpret_cast<std::uintptr_t>(path) + length_of(path) + 1 + sizeof(void*);
    }
#endif
    return here;
}

std::uint64_t page_size() {
#if defined(__linux__) && !defined(__wasm__)
    // The kernel's own word, as the C library has it: one lookup fewer at every start.
    unsigned long size = getauxval(AT_PAGESZ);
    return size > 0 ? static_cast<std::uint64_t>(size) : 4096;
#else
    long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::uint64_t>(size) : 4096;
#endif
}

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
    at.top = stack_top(at.here);
    at.page = page_size();
    MemoryLimits limits;
    limits.address_space = soft_limit(RLIMIT_AS);
    limits.stack = soft_limit(RLIMIT_STACK);
    auto static_data = static_cast<std::uint64_t>(CALC_STATIC_DATA_END - CALC_STATIC_DATA_START);
    return memory_short(limits, static_data, whole_stack_needed(at, stack_below_check));
}

}  // namespace calc
