// The unit's control and status words, and the delivery of an unmasked exception.
#include <signal.h>

#include "x87/soft/soft_float.h"

namespace calc {
namespace {

// As after fninit: everything masked, round to nearest, extended precision.
constexpr std::uint16_t initial_control = 0x037F;
constexpr std::uint16_t error_summary = 0x0080;
constexpr std::uint16_t busy = 0x8000;

std::uint16_t control = initial_control;
std::uint16_t status = 0;
unit::TrapHandler trap_handler = nullptr;

}  // namespace

namespace soft {

void raise(unsigned flags) {
    status = static_cast<std::uint16_t>(status | flags);
    if ((status & ~control & 0x3F) == 0) return;
    status |= error_summary | busy;
    if (trap_handler != nullptr) trap_handler(status, control);
    // No handler took it: the process ends by the signal, as after a hardware trap that
    // nobody handles (which would only repeat if its signal were ignored).
    ::signal(SIGFPE, SIG_DFL);
    ::raise(SIGFPE);
}

Rounding rounding_control() {
    return static_cast<Rounding>((control >> 10) & 3);
}

bool underflow_unmasked() {
    return (control & underflow) == 0;
}

}  // namespace soft

namespace unit {

void set_trap_handler(TrapHandler handler) {
    trap_handler = handler;
}

std::uint16_t control_word() {
    return control;
}

// fldcw. (A flag left standing when its mask is cleared traps at the hardware's next
// waiting instruction, here only with the next exception; the program never does that.)
void load_control_word(std::uint16_t cw) {
    control = cw;
}

std::uint16_t status_word() {
    return status;
}

void init() {
    control = initial_control;
    status = 0;
}

void clear_exceptions() {
    status = static_cast<std::uint16_t>(status & ~(0x00FF | busy));
}

}  // namespace unit
}  // namespace calc
