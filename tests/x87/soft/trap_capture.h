// Running a piece of the software unit under a control word and catching its trap: the
// unit's trap handler does not return, so the handler jumps back to where the run began.
// The flags raised, and whether (and at which status word) the run trapped, are what the
// tests compare between an operation and its reference.
#pragma once

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdint>

#include "x87/fp_constants.h"
#include "x87/soft/soft_unit.h"
#include "x87/unit_operations.h"

namespace calc::test {

inline constexpr std::uint16_t roundings[] = {0x0000, 0x0400, 0x0800, 0x0C00};

struct TrapOutcome {
    unsigned flags = 0;
    bool trapped = false;
    std::uint16_t status_at_trap = 0;
};

inline std::jmp_buf trap_return;
inline std::uint16_t trap_status;

[[noreturn]] inline void take_trap(std::uint16_t status, std::uint16_t) {
    trap_status = status;
    std::longjmp(trap_return, 1);
}

// Runs body under control with the trap handler set, then puts the unit back to all masked
// and clear. What body writes must outlive the jump back (a static, not a local here).
template <typename Body>
TrapOutcome run_catching_trap(std::uint16_t control, Body body) {
    unit::load_control_word(control);
    unit::clear_exceptions();
    unit::set_trap_handler(take_trap);
    TrapOutcome outcome;
    if (setjmp(trap_return) == 0) {
        body();
    } else {
        outcome.trapped = true;
        outcome.status_at_trap = trap_status;
    }
    outcome.flags = unit::status_word() & x87::exception_flags;
    unit::set_trap_handler(nullptr);
    unit::load_control_word(all_masked);
    unit::clear_exceptions();
    return outcome;
}

inline void expect_same_outcome(const TrapOutcome& got, const TrapOutcome& want) {
    EXPECT_EQ(got.trapped, want.trapped);
    EXPECT_EQ(got.status_at_trap, want.status_at_trap);
    EXPECT_EQ(got.flags, want.flags);
}

}  // namespace calc::test
