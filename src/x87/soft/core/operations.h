// The software unit's operations, declared once: the arithmetic behind the value type's
// operators and every instruction the layers above reach as unit:: (soft_unit.h names them
// there). The general operations behind their short paths are basic/general.h's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "x87/trap_handler.h"

namespace calc {

class Extended;

namespace unit {
enum class Order { less, equal, greater, unordered };
}  // namespace unit

namespace soft {

Extended load_special(std::uint64_t double_bits);
// The arithmetic of the type's operators. Each takes the common case (normal operands,
// rounding to nearest, a normal result) in a few dozen instructions, out of line: a call
// costs little beside it, and copies at every use would make most of the program's code.
Extended add(Extended a, Extended b);
Extended subtract(Extended a, Extended b);
Extended multiply(Extended a, Extended b);
Extended divide(Extended a, Extended b);

// The order of two values; normal or zero, it is read off the bits (no flag to raise).
unit::Order compare(Extended a, Extended b, bool signalling);

void set_trap_handler(unit::TrapHandler handler);

std::uint16_t control_word();
void load_control_word(std::uint16_t cw);
std::uint16_t status_word();
void init();
void clear_exceptions();
// Every operation has delivered its trap already.
inline void wait() {}

// fst to a double; a normal value within the double's normal range under round to
// nearest takes a short path, the rest the general store.
double round_to_double(Extended x);
Extended load_double(double d);
unit::Order compare_signalling(Extended a, Extended b);
bool equal_signalling(Extended a, Extended b);

// frndint under chop: a normal value's fraction bits cleared on a short path, the rest by
// the general rounding.
Extended truncate(Extended x);
// fistp under chop: a zero or a normal value below 2^31 on a short path, the rest (the
// bounds, denormals, the invalid ones) by the general conversion.
std::int32_t truncate_to_int(Extended x);

Extended square_root(Extended x);
// fscale: a normal x by a normal power below 2^14 whose result stays normal on a short
// path (exact, nothing raised), the rest by the general scaling.
Extended scale(Extended x, Extended n);

Extended pi();
Extended ln_2();
Extended log2_e();

// The transcendental instructions, each defined by its own file.
Extended sine(Extended x);
Extended cosine(Extended x);
Extended partial_arctangent(Extended y, Extended x);
Extended y_log2_x(Extended y, Extended x);
Extended y_log2_1p_x(Extended y, Extended x);
Extended exp2_minus_1(Extended x);

// The number writer's digit step: m truncated to an integer, and m left as its fraction
// times ten, with the flags and traps of the three operations (truncate_to_int, subtract,
// multiply) in their order. One operation here, because the three would take apart and
// put together the same value in turn for every digit.
std::int32_t digit_step(Extended& m);
// The number reader's digit fold: d folded with each of the n decimal digits at `digits` in
// turn, d x 10 + digit, the product rounded, then the sum, with the flags and traps of the
// two operations in their order. One operation for the same reason, and because past the
// twentieth digit or so each digit takes only a multiplication by ten, done in a few
// integer instructions (see fold_digits.cpp).
Extended fold_digits(Extended d, const char* digits, std::size_t n);

}  // namespace soft
}  // namespace calc
