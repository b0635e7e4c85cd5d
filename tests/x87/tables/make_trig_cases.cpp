// Writes tests/x87/soft/trig/cases.inc: operands of fsin and fcos chosen for each path of the
// software unit (or found here by search, near rounding boundaries and beside multiples of
// p / 2), with the correctly rounded results of the sine and cosine of the argument reduced
// exactly by p / 2, p the unit's 66-bit pi, under the four rounding modes and their flags,
// from MPFR at 400 bits. The path of each row is what the row is built to reach; the test
// checks it.
// Usage: make_trig_cases [output file]; without one it writes to standard output.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "x87/soft/trig/reference.h"

namespace {

using calc::test::Bits;
using calc::test::TrigReference;

constexpr mpfr_prec_t working = TrigReference::working;

struct Case {
    bool cosine;
    Bits x;
    const char* path;
    std::string what;
};

void fail(const char* what) {
    std::fprintf(stderr, "make_trig_cases: %s\n", what);
    std::exit(1);
}

const TrigReference& reference() {
    static const TrigReference r;
    return r;
}

// The relative distance of the value to the nearest boundary of the 64-bit grid (a
// representable value or a midpoint), as a power of two: how hard the operand is to round.
double hardness(bool cosine, Bits x) {
    mpfr_t v, r, d;
    mpfr_inits2(working, v, r, d, nullptr);
    reference().value(v, cosine, x);
    mpfr_set(r, v, MPFR_RNDN);
    mpfr_prec_round(r, 65, MPFR_RNDN);
    mpfr_sub(d, v, r, MPFR_RNDN);
    mpfr_div(d, d, v, MPFR_RNDN);
    double out = mpfr_zero_p(d) ? -1000 : mpfr_get_exp(d) - 1;
    mpfr_clears(v, r, d, nullptr);
    return out;
}

// The path a row built for the approximations is meant to take: none of them when the
// reduced argument t is tiny (below 2^-32 for a sine of t, 2^-33 for a cosine), whose
// result is that of a value just below t or 1.
const char* meant_path(const Case& c) {
    if (std::string(c.path) != "fast") return c.path;
    mpfr_t r;
    mpfr_init2(r, working);
    std::uint64_t k = reference().reduced(r, c.x);
    bool take_cosine = c.cosine != ((k & 1) != 0);
    mpfr_abs(r, r, MPFR_RNDN);
    bool tiny = mpfr_cmp_ui_2exp(r, 1, take_cosine ? -33 : -32) < 0;
    mpfr_clear(r);
    return tiny ? "tiny" : c.path;
}

void print_bits(std::FILE* out, Bits b) {
    std::fprintf(out, "{0x%04X, 0x%016" PRIX64 "}", b.sign_exponent, b.significand);
}

// The two 64-bit operands on either side of k p/2 (k >= 1), where r is within one unit
// of x's last bit of 0: the sine or cosine of a tiny r, of either sign.
std::vector<Bits> beside_multiple(std::uint64_t k) {
    const unsigned __int128 big_p = (static_cast<unsigned __int128>(0xC90FDAA22168C234) << 2) | 3;
    // k P 2^-65 with k P below 2^130: its top bit at 2^(b - 65) for b = 129 - leading zeros.
    unsigned __int128 high = static_cast<unsigned __int128>(k) * (big_p >> 64);
    unsigned __int128 low = static_cast<unsigned __int128>(k) * static_cast<std::uint64_t>(big_p);
    // The product k P as two 128-bit halves.
    unsigned __int128 product_low = low + (high << 64);
    unsigned __int128 product_high = (high >> 64) + (product_low < low ? 1 : 0);
    int bits = 0;  // significant bits of k P
    for (int i = 255; i >= 0; --i) {
        bool set = i >= 128 ? ((product_high >> (i - 128)) & 1) != 0 : ((product_low >> i) & 1) != 0;
        if (set) {
            bits = i + 1;
            break;
        }
    }
    int drop = bits - 64;  // x's significand: k P >> drop, and that plus one
    if (drop < 0 || bits > 65 + 63) fail("k P out of range");
    unsigned __int128 m = drop >= 128 ? 0 : (product_low >> drop) | (drop == 0 ? 0 : product_high << (128 - drop));
    std::uint16_t exponent = static_cast<std::uint16_t>(16383 + bits - 1 - 65);
    auto below = static_cast<std::uint64_t>(m);
    return {Bits{exponent, below}, Bits{exponent, below + 1}};
}

// Operands x = (k P + r) 2^-65 with r = +-2^33 (t = 2^-32, where cos t lies 2^-132.6 above
// the midpoint 1 - 2^-65): for each exponent the k whose x is a 64-bit number, if any. Such a
// k is even (r is), so these reach cos t and sin t, each of either sign.
std::vector<Bits> reduced_near_two_to_minus_32(int limit) {
    std::vector<Bits> out;
    const unsigned __int128 big_p = (static_cast<unsigned __int128>(0xC90FDAA22168C234) << 2) | 3;
    for (int s = 2; s <= 62 && static_cast<int>(out.size()) < limit; ++s) {
        for (int sign = 1; sign >= -1; sign -= 2) {
            // k P + r = 0 mod 2^s: k = -r / P mod 2^s (P odd).
            unsigned __int128 modulus = static_cast<unsigned __int128>(1) << s;
            unsigned __int128 inverse = 1;
            for (int i = 0; i < 7; ++i) inverse = inverse * (2 - big_p * inverse);
            inverse &= modulus - 1;
            unsigned __int128 r = static_cast<unsigned __int128>(1) << 33;
            unsigned __int128 minus_r = sign > 0 ? modulus - (r & (modulus - 1)) : r;
            unsigned __int128 k = (minus_r * inverse) & (modulus - 1);
            if (k == 0) continue;
            unsigned __int128 units = sign > 0 ? k * big_p + r : k * big_p - r;
            unsigned __int128 m = units >> s;
            if ((units & (modulus - 1)) != 0) fail("the residue is wrong");
            if (m >> 64 != 0 || m >> 63 == 0) continue;  // needs exactly 64 bits at this s
            // x = units 2^-65 = m 2^(s - 65): exponent of the top bit s - 65 + 63.
            out.push_back(
                Bits{static_cast<std::uint16_t>(16383 + s - 2), static_cast<std::uint64_t>(m)});
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
    if (out == nullptr) fail("cannot open the output file");
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    std::vector<Case> cases = {
        {false, {0x0000, 0}, "exact", "sin +0 = +0"},
        {false, {0x8000, 0}, "exact", "sin -0 = -0"},
        {true, {0x8000, 0}, "exact", "cos -0 = 1"},
        {false, {0x403E, top}, "special", "sin 2^63: the operand unchanged"},
        {true, {0xC040, 0xC000000000000000}, "special", "cos -3 x 2^64: the operand unchanged"},
        {false, {0x7FFF, top}, "special", "sin of infinity: invalid"},
        {true, {0xFFFF, 0xC000000000000001}, "special", "cos of a quiet NaN: the NaN"},
        {false, {0x0000, 1}, "fast", "sin of the smallest denormal: just below it, D U P"},
        {false, {0x8000, 0x7FFFFFFFFFFFFFFF}, "fast", "sin of the largest negative denormal"},
        {false, {0x0001, top}, "fast", "sin 2^-16382: just below the smallest normal, U when it rounds below"},
        {false, {0x0001, top + 1}, "fast", "sin of just above 2^-16382: P only"},
        {false, {0x3C17, 0xABCDEF0123456789}, "fast", "sin of about 2^-1000: just below x"},
        {false, {0x3FD7, top}, "fast", "sin 2^-40: just below x, never above it"},
        {false, {0xBFD7, top}, "fast", "sin -2^-40: just above x"},
        {false, {0x3FDD, top}, "fast", "sin 2^-34"},
        {false, {0x3FDE, 0xFFFFFFFFFFFFFFFF}, "fast", "sin just below 2^-32: the last tiny argument"},
        {false, {0x3FDF, top}, "fast", "sin 2^-32: the first of the short sine series"},
        {false, {0x3FDF, top + 1}, "fast", "sin just above 2^-32"},
        {false, {0x3FE1, 0xCD818DDC0065E0CE}, "fast", "sin of about 2^-30: the true sine, not that of x pi / p"},
        {true, {0xC02F, 0xB46CB97029036EEC}, "fast", "cos of about -2^48: of the argument reduced by p / 2"},
        {false, {0x3FF5, 0xA3D70A3D70A3D70A}, "fast", "sin of about 1e-3"},
        {true, {0x0000, 0x0000000000000003}, "fast", "cos of a denormal: 1 near, D P"},
        {true, {0x3FD7, top}, "fast", "cos 2^-40: just below 1"},
        {true, {0x3FDD, 0xFFFFFFFFFFFFFFFF}, "fast", "cos just below 2^-33: just below 1"},
        {true, {0x3FDE, top}, "fast", "cos 2^-33: the smallest t of the short cosine series"},
        {true, {0x3FEB, top}, "fast", "cos 2^-20"},
        {true, {0x3FF7, 0xFFFFFFFFFFFFFFFF}, "fast", "cos just below 2^-8"},
        {false, {0x3FF8, top}, "fast", "sin 2^-7: t just above 1/128, the table's first point"},
        {false, {0x3FF7, 0xFFFFFFFFFFFFFFFF}, "fast", "sin just below 2^-7: the series alone"},
        {false, {0x3FFE, top}, "fast", "sin 1/2"},
        {true, {0x3FFE, top}, "fast", "cos 1/2"},
        {false, {0x3FFE, 0xC90FDAA22168C234}, "fast", "sin of about pi/4: the table's last point"},
        {true, {0x3FFE, 0xC90FDAA22168C235}, "fast", "cos just above p/4: k = 1, sin of -t"},
        {false, {0x3FFF, top}, "fast", "sin 1: k = 1, cos of -t"},
        {true, {0x3FFF, top}, "fast", "cos 1: k = 1, sin of -t"},
        {false, {0x3FFF, 0xC90FDAA22168C235}, "fast", "sin of p/2 rounded up: 1 - tiny"},
        {true, {0x3FFF, 0xC90FDAA22168C235}, "fast", "cos of p/2 rounded up: about -2^-66"},
        {true, {0x3FFF, 0xC90FDAA22168C234}, "fast", "cos of p/2 rounded down"},
        {false, {0x4000, 0xC90FDAA22168C235}, "fast", "sin of the unit's pi rounded: k = 2"},
        {false, {0xC000, 0xC90FDAA22168C234}, "fast", "sin of minus pi rounded down"},
        {true, {0x4000, 0xC90FDAA22168C235}, "fast", "cos of pi rounded: -1 + tiny"},
        {false, {0x4000, 0xC000000000000000}, "fast", "sin 3"},
        {true, {0xC001, 0xE000000000000000}, "fast", "cos -7: k = 4"},
        {false, {0x4001, 0x96CBE3F9990E91A8}, "fast", "sin of about 3 p/2 rounded: k = 3"},
        {false, {0x4005, 0xC800000000000000}, "fast", "sin 100"},
        {true, {0x4020, 0x9502F90000000000}, "fast", "cos 1e10"},
        {false, {0x403D, 0xFFFFFFFFFFFFFFFF}, "fast", "sin of the largest operand reduced"},
        {true, {0xC03D, 0xFFFFFFFFFFFFFFFF}, "fast", "cos of minus the largest operand"},
        {true, {0x3FDF, top}, "wide", "cos 2^-32: 1 - 2^-65 + 2^-128 / 24 - ..., by a midpoint"},
        {true, {0xBFDF, top}, "wide", "cos -2^-32"},
        {true, {0x3FE0, top}, "wide", "cos 2^-31: just below 1 - 2^-63"},
        {true, {0x3FDE, 0xFFFFFFFFFFFFFFFF}, "fast", "cos just below 2^-32: a unit above a midpoint, decided"},
    };
    for (std::uint64_t k : {4ull, 5ull, 1000ull, 1ull << 40, (1ull << 61) + 1}) {
        std::vector<Bits> beside = beside_multiple(k);
        for (int i = 0; i < 2; ++i) {
            std::string what = std::string("x just ") + (i == 0 ? "below" : "above") +
                               " k p/2, k = " + std::to_string(k);
            cases.push_back({false, beside[i], "fast", "sin of " + what});
            cases.push_back({true, beside[i], "fast", "cos of " + what});
        }
    }
    for (Bits b : reduced_near_two_to_minus_32(6)) {
        char what[96];
        std::snprintf(what, sizeof what, "x = k P +- 2^33 units, exponent %d (search)",
                      b.sign_exponent - 16383);
        cases.push_back({false, b, "fast", std::string("sin t of ") + what});
        cases.push_back({true, b, "wide", std::string("cos t of ") + what});
    }

    std::fprintf(out,
                 "// Written by tests/x87/tables/make_trig_cases.cpp from MPFR at 400 bits: "
                 "do not edit.\n");
    std::fprintf(out,
                 "// cosine, x, to nearest, down, up, chop, flags (in the same order), path, "
                 "what it shows\n");
    for (const Case& c : cases) {
        Bits results[4];
        unsigned flags[4] = {};
        int field = c.x.sign_exponent & 0x7FFF;
        bool zero = c.x.significand == 0;
        std::string path = c.path;
        if (path == "exact") {
            Bits r = c.cosine ? Bits{0x3FFF, top} : c.x;
            for (Bits& b : results) b = r;
        } else if (path == "special") {
            Bits r = c.x;
            if (field == 0x7FFF && (c.x.significand << 1) == 0) {
                r = Bits{0xFFFF, 0xC000000000000000};
                for (unsigned& f : flags) f = 0x01;
            } else if (field == 0x7FFF) {
                r.significand |= std::uint64_t{1} << 62;
            }
            for (Bits& b : results) b = r;
        } else {
            if (zero || field >= 16383 + 63) fail("an ordinary row with an operand out of range");
            mpfr_t v;
            mpfr_init2(v, working);
            reference().value(v, c.cosine, c.x);
            const mpfr_rnd_t modes[4] = {MPFR_RNDN, MPFR_RNDD, MPFR_RNDU, MPFR_RNDZ};
            for (int i = 0; i < 4; ++i) {
                bool tiny = calc::test::tiny_after_rounding(v, modes[i]);
                results[i] = calc::test::round_to_extended(v, modes[i]);
                flags[i] = 0x20 | (field == 0 ? 0x02 : 0) | (tiny ? 0x10 : 0);
            }
            mpfr_clear(v);
        }
        std::fprintf(out, "{%s, ", c.cosine ? "true" : "false");
        print_bits(out, c.x);
        for (Bits b : results) {
            std::fprintf(out, ", ");
            print_bits(out, b);
        }
        std::fprintf(out, ", {0x%02X, 0x%02X, 0x%02X, 0x%02X}, Path::%s, \"%s", flags[0],
                     flags[1], flags[2], flags[3], meant_path(c), c.what.c_str());
        if (path == "fast" || path == "wide")
            std::fprintf(out, " [2^%.0f from a boundary]", hardness(c.cosine, c.x));
        std::fprintf(out, "\"},\n");
    }
    if (out != stdout && std::fclose(out) != 0) fail("cannot write the output file");
    return 0;
}
