// fsin and fcos of the software unit against MPFR on patterned operands: significands built
// from runs of ones and zeros, exponents spread over the whole range and gathered at the
// boundaries of the paths (2^-33, 2^-7, 1/2, the reduction's first multiples, 2^62), under
// every rounding mode; and each path's approximation against its stated error bound. A few
// seconds by default; CALC_TRIG_OPERANDS=N runs N operands per operation and prints the
// count of calls left to the wide path and the largest share of each bound an error takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <random>

#include "x87/extended.h"
#include "x87/fp_constants.h"
#include "x87/soft/core/fixed.h"
#include "x87/soft/trig/paths.h"
#include "x87/soft/trig/reference.h"
#include "x87/unit_operations.h"

namespace calc::test {
namespace {

// The sine or cosine of the reduced argument (0 < |x| < 2^63) rounded under the mode, and
// whether it is tiny: the x87's rule for underflow. v holds the reference's value.
Bits reference_trig(mpfr_srcptr v, mpfr_rnd_t mode, bool& tiny) {
    tiny = tiny_after_rounding(v, mode);
    return round_to_extended(v, mode);
}

// The paths whose bounds are measured: the fast path's three ways and the wide path.
enum BoundedPath { small_sine, small_cosine, table, wide, bounded_paths };
const char* const bounded_path_names[bounded_paths] = {"small sine", "small cosine", "table",
                                                       "wide"};

// The largest share of its bound each path's error has taken, for the argument a of value v.
void measure_bounds(mpfr_srcptr v, const soft::TrigArgument& a, double (&largest)[bounded_paths]) {
    Extended scratch;
    unit::clear_exceptions();
    if (soft::trig_tiny(a, scratch)) return;  // no approximation
    soft::Approximation f = soft::trig_fast_approximation(a);
    BoundedPath path = a.r.e >= -7 ? table : (a.cosine ? small_cosine : small_sine);
    largest[path] = std::max(largest[path], share_of_bound(v, f.negative, f.e - 127, {f.m}, f.error));
    soft::WideApproximation w = soft::trig_wide_approximation(a);
    largest[wide] = std::max(largest[wide], share_of_bound(v, w.negative, w.e - 255,
                                                           {w.m.high, w.m.low}, w.error));
}

// A significand of alternating runs of ones and zeros with the integer bit set, or plain
// random bits.
std::uint64_t patterned_significand(std::mt19937_64& g) {
    if (g() % 4 == 0) return g() | std::uint64_t{1} << 63;
    std::uint64_t m = 0;
    int bit = 63;
    bool ones = true;
    while (bit >= 0) {
        int run = 1 + static_cast<int>(g() % 24);
        for (int i = 0; i < run && bit >= 0; ++i, --bit) {
            if (ones) m |= std::uint64_t{1} << bit;
        }
        ones = !ones;
    }
    return m | std::uint64_t{1} << 63;
}

// Exponents (of the top bit) anywhere, or at the paths' boundaries and one or two off.
int patterned_exponent(std::mt19937_64& g) {
    static const int boundaries[] = {-16445, -16383, -16382, -1000, -40, -34, -33, -32,
                                     -31,    -8,     -7,     -6,    -2,  -1,  0,   1,
                                     2,      3,      31,     32,    60,  61,  62};
    switch (g() % 3) {
        case 0:
            return -16445 + static_cast<int>(g() % (16445 + 63));
        case 1:
            return -64 + static_cast<int>(g() % 127);
        default: {
            int b = boundaries[g() % (sizeof boundaries / sizeof boundaries[0])];
            int e = b + static_cast<int>(g() % 5) - 2;
            return e < -16445 ? -16445 : (e > 62 ? 62 : e);
        }
    }
}

Bits operand(std::mt19937_64& g) {
    int e = patterned_exponent(g);
    std::uint64_t m = patterned_significand(g);
    std::uint16_t sign = (g() & 1) != 0 ? 0x8000 : 0;
    if (e >= -16382) return Bits{static_cast<std::uint16_t>(sign | (e + 16383)), m};
    // A denormal: the significand shifted down to the exponent field's 0.
    int shift = -16382 - e;
    return Bits{sign, shift >= 64 ? 1 : (m >> shift == 0 ? 1 : m >> shift)};
}

long operands_per_operation() {
    const char* n = std::getenv("CALC_TRIG_OPERANDS");
    return n != nullptr ? std::atol(n) : 200000;
}

TEST(TrigAgainstMpfr, PatternedOperandsEveryMode) {
    TrigReference reference;
    std::mt19937_64 g(20261224);
    const mpfr_rnd_t modes[4] = {MPFR_RNDN, MPFR_RNDD, MPFR_RNDU, MPFR_RNDZ};
    ControlWordKept kept;
    long n = operands_per_operation();
    long wide[2] = {0, 0};
    long misrounded[2] = {0, 0};
    double largest[bounded_paths] = {};
    for (long i = 0; i < n; ++i) {
        Bits b = operand(g);
        // Mostly to nearest, the program's mode; every fourth operand in a directed one.
        unsigned mode = i % 4 == 3 ? 1 + static_cast<unsigned>(g() % 3) : 0;
        for (int cosine = 0; cosine < 2; ++cosine) {
            Extended x = Extended::from_parts(b.sign_exponent, b.significand);
            unit::load_control_word(static_cast<std::uint16_t>(all_masked | mode << 10));
            unit::clear_exceptions();
            Bits got = bits_of(cosine != 0 ? unit::cosine(x) : unit::sine(x));
            unsigned flags = unit::status_word() & x87::exception_flags;
            mpfr_t v;
            mpfr_init2(v, TrigReference::working);
            reference.value(v, cosine != 0, b);
            bool tiny;
            Bits want = reference_trig(v, modes[mode], tiny);
            unsigned want_flags = x87::precision_flag |
                                  ((b.sign_exponent & 0x7FFF) == 0 ? x87::denormal_flag : 0) |
                                  (tiny ? x87::underflow_flag : 0);
            if (got.sign_exponent != want.sign_exponent || got.significand != want.significand ||
                flags != want_flags) {
                if (++misrounded[cosine] <= 10) {
                    ADD_FAILURE() << (cosine != 0 ? "cos " : "sin ") << std::hex << b.sign_exponent
                                  << ":" << b.significand << " mode " << mode << ": got "
                                  << got.sign_exponent << ":" << got.significand << " flags "
                                  << flags << ", want " << want.sign_exponent << ":"
                                  << want.significand << " flags " << want_flags;
                }
            }
            soft::TrigArgument a = soft::reduce_trig(x, cosine != 0);
            measure_bounds(v, a, largest);
            mpfr_clear(v);
            unit::clear_exceptions();
            soft::Decided d = cosine != 0 ? soft::cosine_traced(x) : soft::sine_traced(x);
            if (d.path != soft::Path::fast && d.path != soft::Path::tiny) ++wide[cosine];
        }
    }
    EXPECT_EQ(misrounded[0], 0);
    EXPECT_EQ(misrounded[1], 0);
    std::printf(
        "%ld operands per operation: fsin %ld misrounded, %ld to the wide path; "
        "fcos %ld misrounded, %ld to the wide path\n",
        n, misrounded[0], wide[0], misrounded[1], wide[1]);
    for (int p = 0; p < bounded_paths; ++p) {
        std::printf("largest error on the %s path: %.3f of its bound\n", bounded_path_names[p],
                    largest[p]);
        EXPECT_LT(largest[p], 1.0) << bounded_path_names[p] << ": an error beyond its bound";
        EXPECT_GT(largest[p], 0.0) << bounded_path_names[p] << ": never measured";
    }
}

}  // namespace
}  // namespace calc::test
