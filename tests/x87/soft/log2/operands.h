// Operands for fyl2x and fyl2xp1 in the manner of floating-point test generators:
// significands of runs of ones and zeros (now and then a unit or two off), exponents at
// the format's boundaries and at those of the logarithm's reduction (one, and 2^-8 around
// it), and y chosen so that the product lands next to the smallest normal, the denormals
// and overflow. Deterministic from a seed.
#pragma once

#include <mpfr.h>

#include <cstdint>
#include <random>

#include "x87/soft/log2/reference.h"

namespace calc::test {

class LogOperands {
  public:
    explicit LogOperands(std::uint64_t seed) : random_(seed) {}

    // A significand with its integer bit: runs of ones and zeros, or random bits, or a
    // unit or two from a power of two.
    std::uint64_t significand() {
        std::uint64_t s = 0;
        switch (below(4)) {
            case 0:
                s = random_();
                break;
            case 1:
                s = below(2) != 0 ? below(3) : ~std::uint64_t{0} - below(3);
                break;
            default:
                for (int bit = 63; bit >= 0;) {
                    int run = 1 + static_cast<int>(below(below(2) != 0 ? 64 : 8));
                    if (below(2) != 0) {
                        for (int i = 0; i < run && bit - i >= 0; ++i)
                            s |= std::uint64_t{1} << (bit - i);
                    }
                    bit -= run;
                }
                break;
        }
        return s | std::uint64_t{1} << 63;
    }

    // A positive finite value with its biased exponent near `field` (within `spread`).
    Bits near(int field, int spread) {
        int f = field + static_cast<int>(below(2 * spread + 1)) - spread;
        f = f < 0 ? 0 : f > 0x7FFE ? 0x7FFE : f;
        std::uint64_t s = significand();
        if (f == 0) s >>= 1 + below(63);
        return Bits{static_cast<std::uint16_t>(f), s == 0 ? 1 : s};
    }

    // x for fyl2x: near one on either side (the near-one form and the reduction's first and
    // last intervals), anywhere, denormal, huge.
    Bits x_of_log2() {
        switch (below(6)) {
            case 0:
                return Bits{0x3FFF, std::uint64_t{1} << 63 | random_() >> (1 + below(63))};
            case 1:
                return Bits{0x3FFE, ~std::uint64_t{0} - (random_() >> (1 + below(63)))};
            case 2:
                return near(0x3FFF, 2);
            case 3:
                return near(0, 1);
            case 4:
                return near(0x7FFE, 1);
            default:
                return near(static_cast<int>(1 + below(0x7FFD)), 0);
        }
    }

    // x for fyl2xp1: tiny (the series on x itself), at the 2^-8 boundary, in the x87's
    // domain, negative towards -1, large.
    Bits x_of_log2_1p() {
        Bits x{};
        switch (below(6)) {
            case 0:
                x = near(0x3FF7, 40);
                break;
            case 1:
                x = near(0x3FF7, 1);
                break;
            case 2:
                x = near(0x3FFC, 2);  // up to 0.29
                break;
            case 3:
                x = near(static_cast<int>(below(0x3FFF)), 0);  // anywhere below one
                break;
            case 4:
                x = near(0x3FFF + static_cast<int>(below(300)), 0);
                break;
            default:
                x = near(static_cast<int>(1 + below(0x7FFD)), 0);
                break;
        }
        // 1 + x > 0: a negative x only below one in magnitude.
        if ((x.sign_exponent & 0x7FFF) < 0x3FFF && below(2) != 0) x.sign_exponent |= 0x8000;
        return x;
    }

    // y: near one, anywhere, denormal, huge; or (one in four) the value that puts y log2 x
    // beside the smallest normal, the smallest denormals or the largest finite value.
    Bits y_for(Bits x, bool one_plus) {
        Bits y{};
        switch (below(8)) {
            case 0:
            case 1:
                y = near(0x3FFF, 1);
                break;
            case 2:
                y = near(0, 1);
                break;
            case 3:
                y = near(0x7FFE, 1);
                break;
            case 4:
            case 5:
                y = near(static_cast<int>(1 + below(0x7FFD)), 0);
                break;
            default:
                y = aimed(x, one_plus);
                break;
        }
        if (below(2) != 0) y.sign_exponent |= 0x8000;
        return y;
    }

  private:
    std::uint64_t below(std::uint64_t n) { return random_() % n; }

    // y = target / log2 x to 64 bits, then moved by a unit or two: the product meets the
    // target's boundary within a few units.
    Bits aimed(Bits x, bool one_plus) {
        static const int targets[] = {-16382, -16382, -16383, -16445, -16444, 16384};
        mpfr_t l, t;
        mpfr_inits2(160, l, t, static_cast<mpfr_ptr>(nullptr));
        set_extended(l, x);
        if (one_plus) {
            mpfr_log1p(l, l, MPFR_RNDN);
            mpfr_const_log2(t, MPFR_RNDN);
            mpfr_div(l, l, t, MPFR_RNDN);
        } else {
            mpfr_log2(l, l, MPFR_RNDN);
        }
        mpfr_abs(l, l, MPFR_RNDN);
        mpfr_set_ui_2exp(t, 1, targets[below(std::size(targets))], MPFR_RNDN);
        mpfr_div(t, t, l, MPFR_RNDN);
        Bits y = round_to_extended(t);
        mpfr_clears(l, t, static_cast<mpfr_ptr>(nullptr));
        if ((y.sign_exponent & 0x7FFF) == 0x7FFF || y.significand == 0) return near(0x3FFF, 1);
        std::uint64_t step = below(5);
        y.significand = below(2) != 0 ? y.significand + step : y.significand - step;
        if ((y.sign_exponent & 0x7FFF) != 0) y.significand |= std::uint64_t{1} << 63;
        if (y.significand == 0) y.significand = 1;
        return y;
    }

    std::mt19937_64 random_;
};

}  // namespace calc::test
