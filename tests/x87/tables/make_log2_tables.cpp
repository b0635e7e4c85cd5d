// Writes the binary logarithm's tables (src/x87/soft/log2/tables.inc): the short
// reciprocals that bring an argument near one, the logarithms of their inverses, and the
// series coefficients log2(e)/(n + 1). Every value is computed with MPFR at 400 bits and
// rounded once to the literal's width; the reduction's bound is checked on every interval.
#include <gmp.h>
#include <mpfr.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int precision = 400;
constexpr int intervals = 256;  // the top 8 bits of the fraction choose one
constexpr int series_terms = 29;

// v x 2^scale rounded to the nearest integer, which must fit in 256 bits, as four 64-bit
// words, the most significant first.
void print_words(std::FILE* out, mpfr_srcptr v, long scale) {
    mpfr_t t;
    mpfr_init2(t, precision);
    mpfr_mul_2si(t, v, scale, MPFR_RNDN);
    mpz_t z;
    mpz_init(z);
    mpfr_get_z(z, t, MPFR_RNDN);
    if (mpz_sgn(z) < 0 || mpz_sizeinbase(z, 2) > 256) {
        std::fprintf(stderr, "a value does not fit in 256 bits\n");
        std::exit(1);
    }
    std::fputs("{", out);
    for (int word = 3; word >= 0; --word) {
        mpz_t w;
        mpz_init(w);
        mpz_fdiv_q_2exp(w, z, 64 * word);
        mpz_fdiv_r_2exp(w, w, 64);
        std::fprintf(out, "0x%016llXull%s", static_cast<unsigned long long>(mpz_get_ui(w)),
                     word != 0 ? ", " : "");
        mpz_clear(w);
    }
    std::fputs("}", out);
    mpz_clear(z);
    mpfr_clear(t);
}

// The reciprocal for the interval [1 + j/256, 1 + (j + 1)/256), in units of 2^-16: the
// nearest to 1/(1 + (j + 1/2)/256).
long reciprocal(int j) {
    // 2^16 / (1 + (2j + 1)/512) = 2^25 / (513 + 2j), rounded to nearest.
    long d = 513 + 2L * j;
    return ((1L << 26) / d + 1) / 2;
}

// Fails unless |M c - 1| < 2^-8.9 at both ends of the interval (M c - 1 is monotonic in M).
void check_reduction(int j, long c) {
    mpfr_t m, r, bound;
    mpfr_inits2(precision, m, r, bound, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(bound, -8.9, MPFR_RNDN);
    mpfr_exp2(bound, bound, MPFR_RNDN);
    for (int end = 0; end <= 1; ++end) {
        mpfr_set_si(m, 256 + j + end, MPFR_RNDN);
        mpfr_mul_si(r, m, c, MPFR_RNDN);
        mpfr_div_2si(r, r, 24, MPFR_RNDN);
        mpfr_sub_ui(r, r, 1, MPFR_RNDN);
        mpfr_abs(r, r, MPFR_RNDN);
        if (mpfr_cmp(r, bound) >= 0 || c >= 65536) {
            std::fprintf(stderr, "interval %d: the reduction leaves more than 2^-8.9\n", j);
            std::exit(1);
        }
    }
    mpfr_clears(m, r, bound, static_cast<mpfr_ptr>(nullptr));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_log2_tables OUTPUT\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs(
        "// Made by tests/x87/tables/make_log2_tables.cpp from MPFR at 400 bits: do not edit.\n"
        "\n"
        "// c_j x 2^16 for the arguments M in [1 + j/256, 1 + (j + 1)/256): the nearest to\n"
        "// 2^16/(1 + (j + 1/2)/256), so that |M c_j - 1| < 2^-8.9.\n"
        "const std::uint16_t reciprocal[256] = {\n",
        out);
    for (int j = 0; j < intervals; ++j) {
        long c = reciprocal(j);
        check_reduction(j, c);
        std::fprintf(out, "%s%ld,%s", j % 8 == 0 ? "    " : "", c, j % 8 == 7 ? "\n" : " ");
    }
    std::fputs(
        "};\n"
        "\n"
        "// -log2(c_j) x 2^256, to nearest (half a unit), the most significant word first.\n"
        "const std::uint64_t log2_of_inverse[256][4] = {\n",
        out);
    mpfr_t v;
    mpfr_init2(v, precision);
    for (int j = 0; j < intervals; ++j) {
        mpfr_set_si(v, reciprocal(j), MPFR_RNDN);
        mpfr_log2(v, v, MPFR_RNDN);
        mpfr_si_sub(v, 16, v, MPFR_RNDN);
        std::fputs("    ", out);
        print_words(out, v, 256);
        std::fputs(",\n", out);
    }
    std::fputs(
        "};\n"
        "\n"
        "// log2(e)/(n + 1) x 2^255, to nearest (half a unit), the most significant word first.\n"
        "const std::uint64_t series[29][4] = {\n",
        out);
    for (int n = 0; n < series_terms; ++n) {
        mpfr_set_ui(v, 1, MPFR_RNDN);
        mpfr_exp(v, v, MPFR_RNDN);
        mpfr_log2(v, v, MPFR_RNDN);
        mpfr_div_ui(v, v, static_cast<unsigned long>(n + 1), MPFR_RNDN);
        std::fputs("    ", out);
        print_words(out, v, 255);
        std::fputs(",\n", out);
    }
    std::fputs("};\n", out);
    mpfr_clear(v);
    return std::fclose(out) == 0 ? 0 : 1;
}
