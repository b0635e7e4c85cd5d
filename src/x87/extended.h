// The one extended-precision type and the unit's operations on it, for everything above the
// unit. Two implementations, chosen at configure time:
//   hardware  the x87 itself: the type is its 80-bit format, which C++ spells long double on
//             x86-64, the operations are the instructions of x87.h;
//   software  the twin in soft/, for processors without an x87: the same format, results,
//             exception flags, control word and trap mask.
// Arithmetic and comparisons are the type's operators; the operations the compiler would
// not emit on its own, or not where the program needs them, are functions of namespace unit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "x87/fp_constants.h"
#include "x87/trap_handler.h"

#if CALC_SOFTWARE_UNIT

#include "x87/soft/soft_unit.h"

#else

#include "x87/x87.h"

namespace calc {

using Extended = long double;

namespace unit {

using x87::Order;

using x87::clear_exceptions;
using x87::control_word;
using x87::init;
using x87::load_control_word;
using x87::status_word;
using x87::wait;

using x87::compare_signalling;
using x87::equal_signalling;
using x87::load_double;
using x87::round_to_double;
using x87::truncate;
using x87::truncate_to_int;

using x87::cosine;
using x87::exp2_minus_1;
using x87::partial_arctangent;
using x87::scale;
using x87::sine;
using x87::square_root;
using x87::y_log2_1p_x;
using x87::y_log2_x;

using x87::ln_2;
using x87::log2_e;
using x87::pi;

// The number writer's digit step: m truncated to an integer, and m left as its fraction
// times ten (fistp under chop, fisub, fmul). The software unit takes it in one go.
inline std::int32_t digit_step(Extended& m) {
    std::int32_t d = truncate_to_int(m);
    m = (m - (Extended)d) * 10.0;
    return d;
}

// The number reader's digit fold: d folded with each of the n decimal digits at `digits` in
// turn, as d times ten, rounded, plus the digit (fmul, fiadd), with a wait after each, so
// that an overflow traps at its digit. The software unit takes most digits in a few integer
// instructions.
inline Extended fold_digits(Extended d, const char* digits, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        d = d * 10.0 + static_cast<Extended>(digits[i] - '0');
        wait();
    }
    return d;
}

// The hardware has no trap handler: its traps arrive as the host's faults, at the
// program's fault entry (platform/process.h).
inline void set_trap_handler(TrapHandler) {}

}  // namespace unit
}  // namespace calc

#endif
