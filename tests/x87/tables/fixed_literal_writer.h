// What the software unit's table makers share: a value as the words of a 256-bit fixed-point
// literal, truncated, and the generated text written out (the check that the committed
// copy is the same is x87.<name>_current's, tests/x87/tables/check_current.cmake).
#pragma once

#include <gmp.h>
#include <mpfr.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace calc::test {

// The precision every table constant is computed at before it is truncated to 256 bits.
inline constexpr mpfr_prec_t table_reference_bits = 400;

// floor(v x 2^scale) as four 64-bit words, the highest first; it must lie in [0, 2^256).
inline std::string fixed_literal(mpfr_srcptr v, long scale) {
    mpfr_t t;
    mpfr_init2(t, mpfr_get_prec(v));
    mpfr_mul_2si(t, v, scale, MPFR_RNDN);  // exact: a power of two
    mpz_t z;
    mpz_t w;
    mpz_init(z);
    mpz_init(w);
    mpfr_get_z(z, t, MPFR_RNDD);
    if (mpz_sgn(z) < 0 || mpz_sizeinbase(z, 2) > 256) {
        std::fprintf(stderr, "a constant does not fit in 256 bits\n");
        std::exit(1);
    }
    std::string out = "{";
    for (int i = 3; i >= 0; --i) {
        mpz_fdiv_q_2exp(w, z, 64 * static_cast<unsigned>(i));
        mpz_fdiv_r_2exp(w, w, 64);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "0x%016llX",
                      static_cast<unsigned long long>(mpz_get_ui(w)));
        out += buffer;
        if (i != 0) out += ", ";
    }
    mpz_clear(w);
    mpz_clear(z);
    mpfr_clear(t);
    return out + "}";
}

// Writes the text to argv[1].
inline int write_table(int argc, char** argv, const std::string& text) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

}  // namespace calc::test
