// Writes the constants of the software unit's fsin and fcos (src/x87/soft/trig/tables.inc)
// from GNU MPFR at 400 bits: half the unit's 66-bit pi p, which the reduction divides by,
// and the sine and cosine of j/64 for j = 1 ... 50, the points the fast path's table
// expands around (the reduced argument is at most p/4 < 50.5/64).
// Usage: make_trig_tables [output file]; without one it writes to standard output.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "x87/soft/trig/reference.h"

namespace {

constexpr mpfr_prec_t working = 400;

void fail(const char* what) {
    std::fprintf(stderr, "make_trig_tables: %s\n", what);
    std::exit(1);
}

// v (0 <= v < 2^bits) rounded to the nearest integer, as 64-bit words from the highest;
// fails when v lies so close to a midpoint that 400 bits could not tell the rounding.
void to_words(mpfr_srcptr v, int bits, std::uint64_t* words) {
    mpfr_t r, f;
    mpfr_inits2(working, r, f, nullptr);
    mpfr_rint(r, v, MPFR_RNDN);
    mpfr_sub(f, v, r, MPFR_RNDN);
    mpfr_abs(f, f, MPFR_RNDN);
    // |v - round(v)| within 2^-40 of one half would leave the rounding in doubt.
    mpfr_sub_d(f, f, 0.5, MPFR_RNDN);
    mpfr_abs(f, f, MPFR_RNDN);
    if (mpfr_cmp_ui_2exp(f, 1, -40) < 0) fail("a value lies too close to a midpoint");
    if (mpfr_sgn(r) < 0 || mpfr_cmp_ui_2exp(r, 1, bits) >= 0) fail("a value out of range");
    for (int i = bits / 64 - 1; i >= 0; --i) {
        mpfr_t word;
        mpfr_init2(word, working);
        mpfr_div_2si(word, r, 64 * i, MPFR_RNDN);
        mpfr_rint_trunc(word, word, MPFR_RNDN);
        words[bits / 64 - 1 - i] = mpfr_get_uj(word, MPFR_RNDN);
        mpfr_mul_2si(word, word, 64 * i, MPFR_RNDN);
        mpfr_sub(r, r, word, MPFR_RNDN);
        mpfr_clear(word);
    }
    mpfr_clears(r, f, nullptr);
}

void print_u128(std::FILE* out, const std::uint64_t* w) {
    std::fprintf(out, "U128(0x%016" PRIX64 ", 0x%016" PRIX64 ")", w[0], w[1]);
}

}  // namespace

int main(int argc, char** argv) {
    std::FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
    if (out == nullptr) fail("cannot open the output file");

    mpfr_t pi, p, v, x;
    mpfr_inits2(working, pi, p, v, x, nullptr);
    mpfr_const_pi(pi, MPFR_RNDN);
    // The unit's pi is pi rounded to 66 bits; check the bits against MPFR's.
    calc::test::set_unit_pi(p);
    mpfr_t rounded;
    mpfr_init2(rounded, 66);
    mpfr_set(rounded, pi, MPFR_RNDN);
    bool same = mpfr_equal_p(rounded, p) != 0;
    mpfr_clear(rounded);
    if (!same) fail("the unit's pi is not pi rounded to 66 bits");

    std::fprintf(out,
                 "// The constants of fsin and fcos, written by tests/x87/tables/"
                 "make_trig_tables.cpp\n"
                 "// from MPFR at 400 bits: do not edit.\n\n");
    // P = p / 2 in units of 2^-65, and floor(2^192 / P) for the reduction's quotient.
    std::uint64_t big_p[2];
    std::uint64_t inverse[2];
    mpfr_mul_2si(v, p, 64, MPFR_RNDN);
    to_words(v, 128, big_p);
    mpfr_ui_div(v, 1, v, MPFR_RNDN);
    mpfr_mul_2si(v, v, 192, MPFR_RNDN);
    mpfr_rint_floor(v, v, MPFR_RNDN);
    to_words(v, 128, inverse);
    std::fprintf(out,
                 "// P = p / 2 in units of 2^-65, exactly, and floor(2^192 / P).\n"
                 "inline constexpr u128 half_pi_units = ");
    print_u128(out, big_p);
    std::fprintf(out, ";\ninline constexpr u128 half_pi_inverse = ");
    print_u128(out, inverse);
    std::fprintf(out, ";\n\n");

    std::fprintf(out,
                 "// sin(j/64) and cos(j/64) for j = 1 ... 50 in units of 2^-128, rounded to "
                 "nearest:\n// row j - 1.\n");
    std::fprintf(out, "inline constexpr TablePoint table_points[50] = {\n");
    for (int j = 1; j <= 50; ++j) {
        std::uint64_t s[2];
        std::uint64_t c[2];
        mpfr_set_ui_2exp(x, static_cast<unsigned long>(j), -6, MPFR_RNDN);
        mpfr_sin(v, x, MPFR_RNDN);
        mpfr_mul_2si(v, v, 128, MPFR_RNDN);
        to_words(v, 128, s);
        mpfr_cos(v, x, MPFR_RNDN);
        mpfr_mul_2si(v, v, 128, MPFR_RNDN);
        to_words(v, 128, c);
        std::fprintf(out, "    {");
        print_u128(out, s);
        std::fprintf(out, ",\n     ");
        print_u128(out, c);
        std::fprintf(out, "},  // %d/64\n", j);
    }
    std::fprintf(out, "};\n");
    mpfr_clears(pi, p, v, x, nullptr);
    if (out != stdout && std::fclose(out) != 0) fail("cannot write the output file");
    return 0;
}
