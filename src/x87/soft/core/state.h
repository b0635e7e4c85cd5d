// The unit's registers that are not the stack: the control and status words and the trap
// handler, with the exception flags the operations raise and the rounding they follow.
#pragma once

#include <cstdint>

#include "x87/fp_constants.h"
#include "x87/trap_handler.h"

namespace calc::soft {

struct UnitState {
    std::uint16_t control;
    std::uint16_t status;
    unit::TrapHandler trap_handler;
};
extern UnitState state;

// An unmasked exception raised: to the trap handler, which is not expected to return.
[[gnu::cold]] void deliver_trap();

// The exception flags, as the status word holds them: the unit's named words, by the short
// names the operations here raise them by.
inline constexpr unsigned invalid = x87::invalid_flag;
inline constexpr unsigned denormal = x87::denormal_flag;
inline constexpr unsigned zero_divide = x87::zero_divide_flag;
inline constexpr unsigned overflow = x87::overflow_flag;
inline constexpr unsigned underflow = x87::underflow_flag;
inline constexpr unsigned precision = x87::precision_flag;

// Adds the flags to the status word; an unmasked one goes to the trap handler before this
// returns.
inline void raise(unsigned flags) {
    state.status = static_cast<std::uint16_t>(state.status | flags);
    if ((state.status & ~state.control & x87::exception_flags) != 0) deliver_trap();
}

enum class Rounding { nearest, down, up, chop };
inline Rounding rounding_control() {
    return static_cast<Rounding>((state.control & x87::rounding_control) >> 10);
}
inline bool underflow_unmasked() {
    return (state.control & underflow) == 0;
}

}  // namespace calc::soft
