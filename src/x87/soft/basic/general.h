// The basic operations for every operand and rounding control. The short paths
// (short_paths.cpp) take the common case themselves and hand the rest to these.
#pragma once

#include <cstdint>

#include "x87/soft/core/format.h"

namespace calc::soft {

// Never inlined into the short paths: they would pay for the general one's registers and
// frame on every call.
[[gnu::noinline]] Extended add_general(Extended a, Extended b);
[[gnu::noinline]] Extended subtract_general(Extended a, Extended b);
[[gnu::noinline]] Extended multiply_general(Extended a, Extended b);
[[gnu::noinline]] Extended divide_general(Extended a, Extended b);
// fcomi (signalling: every NaN is invalid) or fucomi (only a signalling NaN is).
[[gnu::noinline]] unit::Order compare_general(Extended a, Extended b, bool signalling);
[[gnu::noinline]] double round_to_double_general(Extended x);
[[gnu::noinline]] std::int32_t truncate_to_int_general(Extended x);
[[gnu::noinline]] Extended truncate_general(Extended x);
[[gnu::noinline]] Extended scale_general(Extended x, Extended n);

}  // namespace calc::soft
