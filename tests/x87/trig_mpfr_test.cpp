// fsin and fcos of the software unit against MPFR on patterned operands: significands built
// from runs of ones and zeros, exponents spread over the whole range and gathered at the
// boundaries of the paths (2^-33, 2^-7, 1/2, the reduction's first multiples, 2^62), under
// every rounding mode. A few seconds by default; CALC_TRIG_OPERANDS=N runs N operands per
// operation and prints the count of calls left to the wide path.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "x87/extended.h"
#include "x87/fp_constants.h"
#include "x87/soft/trig_paths.h"
#include "x87/trig_reference.h"
#include "x87/unit_operations.h"

namespace calc::test {
namespace {

// sin or cos of x pi / p (0 < |x| < 2^63) under the mode, and whether it is tiny: the x87's
// rule for underflow.
Bits reference_trig(const TrigReference& reference, bool cosine, Bits x, mpfr_rnd_t mode,
                    bool& tiny) {
    mpfr_t v;
    mpfr_init2(v, TrigReference::working);
    reference.value(v, cosine, x);
    tiny = tiny_after_rounding(v, mode);
    Bits out = round_to_extended(v, mode);
    mpfr_clear(v);
    return out;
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
            bool tiny;
            Bits want = reference_trig(reference, cosine != 0, b, modes[mode], tiny);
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
            Extended scratch;
            unit::clear_exceptions();
            if (!soft::trig_fast(soft::reduce_trig(x, cosine != 0), scratch)) ++wide[cosine];
        }
    }
    EXPECT_EQ(misrounded[0], 0);
    EXPECT_EQ(misrounded[1], 0);
    std::printf(
        "%ld operands per operation: fsin %ld misrounded, %ld to the wide path; "
        "fcos %ld misrounded, %ld to the wide path\n",
        n, misrounded[0], wide[0], misrounded[1], wide[1]);
}

}  // namespace
}  // namespace calc::test
