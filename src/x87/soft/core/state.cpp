// The unit's control and status words, and the delivery of an unmasked exception.
#include <signal.h>

#include "x87/soft/core/format.h"

namespace calc {
namespace {

// The busy bit mirrors the error summary on the unit; only the status word shows it.
constexpr std::uint16_t busy = 0x8000;

}  // namespace

namespace soft {

UnitState state{x87::initial_control_word, 0, nullptr};

void deliver_trap() {
    state.status |= x87::error_summary | busy;
    if (state.trap_handler != nullptr) state.trap_handler(state.status, state.control);
    // No handler took it: the process ends by the signal, as after a hardware trap that
    // nobody handles (which would only repeat if its signal were ignored).
    ::signal(SIGFPE, SIG_DFL);
    ::raise(SIGFPE);
}

void set_trap_handler(unit::TrapHandler handler) {
    state.trap_handler = handler;
}

std::uint16_t control_word() {
    return state.control;
}

// fldcw. (A flag left standing when its mask is cleared traps at the hardware's next
// waiting instruction, here only with the next exception; the program never does that.)
void load_control_word(std::uint16_t cw) {
    state.control = cw;
}

std::uint16_t status_word() {
    return state.status;
}

void init() {
    state.control = x87::initial_control_word;
    state.status = 0;
}

void clear_exceptions() {
    constexpr unsigned cleared =
        x87::exception_flags | x87::stack_fault_flag | x87::error_summary | busy;
    state.status = static_cast<std::uint16_t>(state.status & ~cleared);
}

}  // namespace soft
}  // namespace calc
