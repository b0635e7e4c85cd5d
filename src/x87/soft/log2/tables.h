// The binary logarithm's tables (tables.inc, made with MPFR by the tests' table
// maker): the reduction's reciprocals and the logarithms of their inverses, and the series.
#pragma once

#include <cstdint>

namespace calc::soft::logarithm {

// c_j x 2^16 for the arguments M in [1 + j/256, 1 + (j + 1)/256), j the top 8 bits of M's
// fraction: |M c_j - 1| < 2^-8.9.
extern const std::uint16_t reciprocal[256];
// -log2(c_j) x 2^256, to nearest; four words, the most significant first.
extern const std::uint64_t log2_of_inverse[256][4];
// log2(e)/(n + 1) x 2^255, to nearest: log2(1 + r)/r = sum of (-r)^n series[n].
extern const std::uint64_t series[29][4];

}  // namespace calc::soft::logarithm
