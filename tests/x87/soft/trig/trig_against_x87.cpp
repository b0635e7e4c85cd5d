// fsin and fcos of the software unit beside this machine's x87, by hand on an x86-64 build of
// the x87 with MPFR:
//
//   build/tests/trig_against_x87 [operands per rounding mode, 10^7 unless given] [seed]
//
// For each operation and rounding control it runs the same operands on both units and checks
// every difference in result or flags against the correctly rounded sine or cosine of the
// argument reduced exactly by the unit's pi (reference.h). The software unit is meant
// to be that function, correctly rounded, with the x87's flags; the x87 computes the same
// function but is at times a unit off it. It prints, per operation and mode, the operands,
// the differences, how many of them the x87 got wrong and how many the software unit did,
// and fails when the software unit is wrong anywhere.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "x87/soft/soft_unit.h"
#include "x87/soft/trig/reference.h"
#include "x87/unit_operations.h"
#include "x87/x87_operations.h"

namespace calc::test {
namespace {

constexpr unsigned __int128 big_p = static_cast<unsigned __int128>(0xC90FDAA22168C234) << 2 | 3;

// Operands of every kind the paths tell apart, drawn from a seed.
class TrigOperands {
  public:
    explicit TrigOperands(std::uint64_t seed) : random_(seed) {}

    Bits next() {
        bool negative = (random_() & 1) != 0;
        switch (random_() % 10) {
            case 0:
            case 1:
                return make(-70 + below(133), negative);  // anywhere the reduction reaches
            case 2:
            case 3:
            case 4:
                return make(-8 + below(11), negative);  // the table, where most results lie
            case 5:
                return make(-16445 + below(16445 - 30), negative);  // tiny, denormals too
            case 6:
                return make(-40 + below(12), negative);  // about the tiny arguments' limits
            case 7:
            case 8:
                return beside_multiple(negative);
            default:
                return make(-2 + below(65), negative);  // reduced, up to 2^62
        }
    }

  private:
    int below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

    // Random bits, or runs of ones and zeros, with the integer bit.
    std::uint64_t significand() {
        if (random_() % 3 != 0) return random_() | std::uint64_t{1} << 63;
        std::uint64_t m = 0;
        bool ones = true;
        for (int bit = 63; bit >= 0; ones = !ones) {
            for (int run = 1 + below(24); run > 0 && bit >= 0; --run, --bit)
                if (ones) m |= std::uint64_t{1} << bit;
        }
        return m | std::uint64_t{1} << 63;
    }

    // The value of exponent e (of its top bit), a denormal below -16382.
    Bits make(int e, bool negative) {
        std::uint16_t sign = negative ? 0x8000 : 0;
        std::uint64_t m = significand();
        if (e >= -16382) return Bits{static_cast<std::uint16_t>(sign | (e + 16383)), m};
        int shift = -16382 - e;
        std::uint64_t d = shift >= 64 ? 0 : m >> shift;
        return Bits{sign, d == 0 ? 1 : d};
    }

    // k P 2^-65 (P = p/2 in units of 2^-65) cut to 64 bits and moved by up to four units, for
    // a k of 1 to 62 bits: the reduced argument small, of either sign.
    Bits beside_multiple(bool negative) {
        int k_bits = 1 + below(62);
        std::uint64_t k = random_() >> (64 - k_bits) | std::uint64_t{1} << (k_bits - 1);
        unsigned __int128 high = static_cast<unsigned __int128>(k) * static_cast<std::uint64_t>(big_p >> 64);
        unsigned __int128 low = static_cast<unsigned __int128>(k) * static_cast<std::uint64_t>(big_p);
        // k P < 2^128: high < 2^64.
        unsigned __int128 product = low + (high << 64);
        int bits = 128 - (product >> 64 != 0 ? __builtin_clzll(static_cast<std::uint64_t>(product >> 64))
                                              : 64 + __builtin_clzll(static_cast<std::uint64_t>(product)));
        auto m = static_cast<std::uint64_t>(product >> (bits - 64));
        std::uint64_t moved = m + static_cast<std::uint64_t>(below(9) - 4);
        if (moved >> 63 == 0) moved = m;
        int e = bits - 1 - 65;
        if (e > 62) return make(62, negative);
        return Bits{static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (e + 16383)), moved};
    }

    std::mt19937_64 random_;
};

struct Tally {
    long differences = 0;
    long x87_off = 0;         // the x87's result is not the correctly rounded one
    long x87_flags_off = 0;   // its result is, its flags are not
    long unit_wrong = 0;      // the software unit's result or flags are not the right ones
};

bool same(Bits a, Bits b) {
    return a.sign_exponent == b.sign_exponent && a.significand == b.significand;
}

void print(const char* what, Bits b, unsigned flags) {
    std::printf(" %s %04X:%016llX flags %02X", what, b.sign_exponent,
                static_cast<unsigned long long>(b.significand), flags);
}

int run(long count, std::uint64_t seed) {
    const TrigReference reference;
    const mpfr_rnd_t modes[4] = {MPFR_RNDN, MPFR_RNDD, MPFR_RNDU, MPFR_RNDZ};
    const char* const mode_names[4] = {"to nearest", "down", "up", "chop"};
    long wrong = 0;
    std::uint16_t saved = x87::control_word();
    for (int mode = 0; mode < 4; ++mode) {
        auto control = static_cast<std::uint16_t>(all_masked | mode << 10);
        TrigOperands operands(seed * 4 + static_cast<std::uint64_t>(mode));
        Tally tally[2];
        int shown = 0;
        for (long i = 0; i < count; ++i) {
            Bits x = operands.next();
            for (int cosine = 0; cosine < 2; ++cosine) {
                Op op = cosine != 0 ? Op::cosine : Op::sine;
                x87::load_control_word(control);
                x87::clear_exceptions();
                Bits h = run_hardware(op, x, Bits{0, 0});
                auto hf = static_cast<unsigned>(x87::status_word() & x87::exception_flags);
                x87::load_control_word(saved);
                unit::load_control_word(control);
                unit::clear_exceptions();
                Bits s = run_on_unit(op, x, Bits{0, 0});
                auto sf = static_cast<unsigned>(unit::status_word() & x87::exception_flags);
                if (same(h, s) && hf == sf) continue;
                // Only finite operands below 2^63 reach here: both units agree on the rest.
                Tally& t = tally[cosine];
                ++t.differences;
                mpfr_t v;
                mpfr_init2(v, TrigReference::working);
                reference.value(v, cosine != 0, x);
                bool tiny = tiny_after_rounding(v, modes[mode]);
                Bits want = round_to_extended(v, modes[mode]);
                mpfr_clear(v);
                unsigned want_flags = x87::precision_flag |
                                      ((x.sign_exponent & 0x7FFF) == 0 ? x87::denormal_flag : 0) |
                                      (tiny ? x87::underflow_flag : 0);
                bool unit_right = same(s, want) && sf == want_flags;
                if (!unit_right)
                    ++t.unit_wrong;
                else if (!same(h, want))
                    ++t.x87_off;
                else
                    ++t.x87_flags_off;
                if (!unit_right || shown < 3) {
                    ++shown;
                    std::printf("%s %s, x %04X:%016llX:", cosine != 0 ? "fcos" : "fsin",
                                mode_names[mode], x.sign_exponent,
                                static_cast<unsigned long long>(x.significand));
                    print("x87", h, hf);
                    print("unit", s, sf);
                    print("right", want, want_flags);
                    std::printf("%s\n", unit_right ? "" : "  (the software unit wrong)");
                }
            }
        }
        for (int cosine = 0; cosine < 2; ++cosine) {
            const Tally& t = tally[cosine];
            std::printf(
                "%s %s: %ld operands, %ld differences: the x87's result off %ld, its flags "
                "off %ld, the software unit wrong %ld\n",
                cosine != 0 ? "fcos" : "fsin", mode_names[mode], count, t.differences, t.x87_off,
                t.x87_flags_off, t.unit_wrong);
            wrong += t.unit_wrong;
        }
    }
    x87::load_control_word(saved);
    return wrong == 0 ? 0 : 1;
}

}  // namespace
}  // namespace calc::test

int main(int argc, char** argv) {
    long count = argc > 1 ? std::atol(argv[1]) : 10000000;
    std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 1;
    return calc::test::run(count, seed);
}
