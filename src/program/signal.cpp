#include "program/signal.h"

#include "fpu/fpu.h"
#include "runtime/exit.h"

namespace calc {

// A trap is offered to the unit's handler with the status and control words of the
// interrupted computation. When the trap is the unit's, the run ends there; otherwise
// this returns, and the fault is declined.
void fault_entry(const platform::Fault& fault) {
    if (fault.kind == platform::Fault::Kind::integer_divide) divide_error_exit();
    if (!fault.has_unit_words || !fpu_handler_armed()) return;
    fpu_handle_trap(fault.status_word, fault.control_word);
}

}  // namespace calc
