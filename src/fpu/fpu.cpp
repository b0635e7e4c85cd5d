// The floating-point unit for the run: its control word, and the decoding and report of a
// trapped exception.
#include "fpu/fpu.h"

#include <csignal>

#include "runtime/exit.h"
#include "streams/formatted_print.h"
#include "streams/standard.h"
#include "x87/extended.h"
#include "x87/fp_constants.h"

namespace calc {
namespace {

// Read from the fault entry (a signal handler on POSIX), so kept in signal-safe form.
volatile std::sig_atomic_t armed = 0;

// Indexed by fault index (flag number + 1).
const char* const fault_words[] = {
    "",
    "Domain",
    "Denormal",
    "Divide by 0",
    "Overflow",
    "Underflow",
    "Partial loss of precision",
    "Stack fault",
};

// Where a unit that raises no fault of the host (the software one) delivers its traps: the
// same decoding and report as for a trap that arrives as a fault.
void take_unit_trap(std::uint16_t status_word, std::uint16_t control_word) {
    if (armed != 0) fpu_handle_trap(status_word, control_word);
}

}  // namespace

// Every processor of this platform has a unit of the third generation or later, so there
// is nothing to detect: the denormal exception is masked and never reaches the handler.
void fpu_setup() {
    armed = 1;
    unit::set_trap_handler(take_unit_trap);
    unit::init();
    unit::load_control_word(x87::run_control_word);
}

void fpu_shutdown() {
    if (armed == 0) return;
    unit::init();
    armed = 0;
}

bool fpu_handler_armed() {
    return armed != 0;
}

int fpu_fault_index(std::uint16_t status_word, std::uint16_t control_word) {
    unsigned pending = status_word & ~control_word & x87::exception_flags;
    for (int flag = 0; flag <= 3; ++flag) {
        if (pending & (1u << flag)) return flag + 1;
    }
    return 0;
}

void fpu_handle_trap(std::uint16_t status_word, std::uint16_t control_word) {
    if ((status_word & x87::error_summary) == 0) return;
    int index = fpu_fault_index(status_word, control_word);
    if (index == 0) return;
    unit::clear_exceptions();
    report_fp_fault(index);
}

void report_fp_fault(int index) {
    // Only 1..7 name a fault; never read past the table.
    if (index < 1 || index > 7) index = 7;
    const char* const word = fault_words[index];
    formatted_print(standard_error, "Floating point error: %s.\n", &word, 1);
    abnormal_exit();
}

}  // namespace calc
