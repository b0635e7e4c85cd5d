// The floating-point unit for the run: its generation, its control word, and the decoding
// and report of a trapped exception.
#include "fpu/fpu.h"

#include <csignal>

#include "runtime/exit.h"
#include "streams/formatted_print.h"
#include "streams/standard.h"
#include "x87/float_bits.h"
#include "x87/x87.h"

namespace calc {
namespace {

// Read from the SIGFPE entry, so kept in signal-safe form.
volatile std::sig_atomic_t generation = -1;
volatile std::sig_atomic_t armed = 0;

// Invalid, zero-divide and overflow trap; the denormal exception traps only where the
// handler would resolve it (below generation 3). Extended precision, round to nearest,
// affine infinities.
constexpr std::uint16_t run_control_word = 0x1332;
constexpr std::uint16_t early_control_word = 0x1330;

constexpr std::uint16_t error_summary = 0x80;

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

int detect_generation() {
    if (!x87::processor_has_fpu()) return 0;
    x87::init();
    // The second generation starts with projective infinity, under which -inf == +inf.
    long double infinity = bits::extended(0x7FFF, 0x8000000000000000);
    long double negative = bits::extended(0xFFFF, 0x8000000000000000);
    return x87::compare_signalling(negative, infinity) == x87::Order::equal ? 2 : 3;
}

}  // namespace

void fpu_setup() {
    generation = detect_generation();
    armed = 1;
    x87::init();
    x87::load_control_word(generation >= 3 ? run_control_word : early_control_word);
}

void fpu_shutdown() {
    if (generation < 0) return;
    x87::init();
    armed = 0;
}

int fpu_generation() {
    return generation;
}

bool fpu_handler_armed() {
    return armed != 0;
}

int fpu_fault_index(std::uint16_t status_word, std::uint16_t control_word) {
    unsigned pending = status_word & ~control_word & 0x3Fu;
    for (int flag = 0; flag <= 3; ++flag) {
        if (pending & (1u << flag)) return flag + 1;
    }
    return 0;
}

bool fpu_handle_trap(std::uint16_t status_word, std::uint16_t control_word) {
    if ((status_word & error_summary) == 0) return false;
    int index = fpu_fault_index(status_word, control_word);
    if (index == 0) return false;
    x87::clear_exceptions();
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
