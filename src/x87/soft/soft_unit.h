// The software twin of the x87 unit, for processors without one: the same extended format,
// the same operations, the same exception flags, control word and trap mask.
//
// Where the hardware raises an unmasked exception and delivers it at the next waiting
// instruction, the twin checks its flags at the end of every operation and hands the first
// unmasked exception at once to the trap handler registered with it. The program's waits
// stand before every side effect, so the first fault is the same, at the same point.
#pragma once

#include "x87/soft/core/value.h"

// The layers above reach the unit's operations as unit::, as they reach the x87's.
namespace calc {
namespace unit {

using soft::clear_exceptions;
using soft::control_word;
using soft::init;
using soft::load_control_word;
using soft::set_trap_handler;
using soft::status_word;
using soft::wait;

using soft::digit_step;
using soft::fold_digits;

using soft::compare_signalling;
using soft::equal_signalling;
using soft::load_double;
using soft::round_to_double;
using soft::truncate;
using soft::truncate_to_int;

using soft::scale;
using soft::square_root;

using soft::ln_2;
using soft::log2_e;
using soft::pi;

using soft::cosine;
using soft::exp2_minus_1;
using soft::partial_arctangent;
using soft::sine;
using soft::y_log2_1p_x;
using soft::y_log2_x;

}  // namespace unit
}  // namespace calc
