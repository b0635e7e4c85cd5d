// The large run of fyl2x and fyl2xp1, by hand: `log2_run OPERANDS [SEED]` draws that many
// operands per operation (operands.h), and reports the results and flags that differ
// from MPFR's, how many operands the fast path leaves to the wide one, and (on x86-64)
// how the flags of the results next to the smallest normal compare with the x87's where
// the x87 rounds them correctly. Not run by ctest: about 10^6 operands a minute.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "x87/fp_constants.h"
#include "x87/soft/log2/operands.h"
#include "x87/soft/log2/traced.h"

namespace {

using calc::Extended;
using calc::test::Bits;
using calc::test::Expected;

using calc::test::all_masked;
using calc::test::extended_of;

bool is_power_of_two(Bits x) {
    return x.significand == std::uint64_t{1} << 63;
}

// The larger of the shares of their error bounds that the two paths' errors take (0 for
// operands that never reach them).
double share_of_bound(Bits y, Bits x, bool one_plus) {
    calc::soft::logarithm::Argument argument;
    if (!calc::test::argument_for(y, x, one_plus, argument)) return 0;
    mpfr_t truth;
    mpfr_init2(truth, calc::test::reference_bits);
    calc::test::true_log2(truth, y, x, one_plus);
    auto uy = calc::test::unpacked(y);
    calc::soft::Approximation f = calc::soft::logarithm::fast_approximation(uy, argument);
    calc::soft::WideApproximation w = calc::soft::logarithm::wide_approximation(uy, argument);
    const calc::soft::u128 wide_words[] = {w.m.high, w.m.low};
    double fast = calc::test::distance_in_units(truth, f.negative, f.e, &f.m, 1) /
                  static_cast<double>(f.error);
    double wide = calc::test::distance_in_units(truth, w.negative, w.e, wide_words, 2) /
                  static_cast<double>(w.error);
    mpfr_clear(truth);
    return fast > wide ? fast : wide;
}

// The path the operands take (they reach the approximations).
calc::soft::Path path_taken(Bits y, Bits x, bool one_plus) {
    calc::soft::Path path = calc::test::path_of(y, x, one_plus);
    calc::unit::clear_exceptions();
    return path;
}

// Where |y log2 x| lies against the tininess boundary 2^-16382 (1 - 2^-65): d in
// 2^-16382 (1 - 2^-65 (1 + d)), negative above the boundary (not tiny).
double offset_from_tininess_boundary(Bits y, Bits x, bool one_plus) {
    mpfr_t v;
    mpfr_init2(v, calc::test::reference_bits);
    calc::test::true_log2(v, y, x, one_plus);
    mpfr_abs(v, v, MPFR_RNDN);
    mpfr_mul_2si(v, v, 16382, MPFR_RNDN);
    mpfr_ui_sub(v, 1, v, MPFR_RNDN);
    mpfr_mul_2si(v, v, 65, MPFR_RNDN);
    mpfr_sub_ui(v, v, 1, MPFR_RNDN);
    double d = mpfr_get_d(v, MPFR_RNDN);
    mpfr_clear(v);
    return d;
}

#if defined(__x86_64__)
// The x87's own fyl2x or fyl2xp1, everything masked.
Bits on_x87(Bits y, Bits x, bool one_plus, unsigned& flags) {
    unsigned char in_y[10], in_x[10], out[10];
    __builtin_memcpy(in_y, &y.significand, 8);
    __builtin_memcpy(in_y + 8, &y.sign_exponent, 2);
    __builtin_memcpy(in_x, &x.significand, 8);
    __builtin_memcpy(in_x + 8, &x.sign_exponent, 2);
    std::uint16_t cw = all_masked;
    std::uint16_t sw = 0;
    if (one_plus) {
        asm volatile(
            "fldcw %[cw]\n\tfnclex\n\tfldt %[y]\n\tfldt %[x]\n\tfyl2xp1\n\t"
            "fstpt %[r]\n\tfnstsw %[sw]"
            : [r] "=m"(out), [sw] "=m"(sw)
            : [y] "m"(in_y), [x] "m"(in_x), [cw] "m"(cw));
    } else {
        asm volatile(
            "fldcw %[cw]\n\tfnclex\n\tfldt %[y]\n\tfldt %[x]\n\tfyl2x\n\t"
            "fstpt %[r]\n\tfnstsw %[sw]"
            : [r] "=m"(out), [sw] "=m"(sw)
            : [y] "m"(in_y), [x] "m"(in_x), [cw] "m"(cw));
    }
    flags = sw & 0x3F;
    Bits r{};
    __builtin_memcpy(&r.significand, out, 8);
    __builtin_memcpy(&r.sign_exponent, out + 8, 2);
    return r;
}
#endif

struct Counts {
    long operands = 0;
    long wrong_results = 0;
    long wrong_flags = 0;
    long fast_unsettled = 0;
    long wide_unsettled = 0;
    long beyond_bound = 0;            // approximations farther from the truth than their bound
    double largest_share = 0;         // the largest share of its bound an error takes
    long beside_smallest_normal = 0;  // results at or next to 2^-16382
    long x87_compared = 0;
    long x87_flag_differences = 0;
    // The largest |d| (offset_from_tininess_boundary) among them: under 1, the difference is
    // the x87's approximation falling on the other side of the boundary.
    double largest_offset = 0;
};

bool same(Bits a, Bits b) {
    return a.sign_exponent == b.sign_exponent && a.significand == b.significand;
}

void run(const char* name, bool one_plus, long count, std::uint64_t seed) {
    calc::test::LogOperands operands(seed);
    Counts c;
    int shown = 0;
    while (c.operands < count) {
        Bits x = one_plus ? operands.x_of_log2_1p() : operands.x_of_log2();
        if (!one_plus && x.sign_exponent == 0x3FFF && is_power_of_two(x)) continue;  // log2 1
        Bits y = operands.y_for(x, one_plus);
        ++c.operands;
        Expected want = calc::test::reference_log2(y, x, one_plus);
        calc::unit::load_control_word(all_masked);
        calc::unit::clear_exceptions();
        Extended r = one_plus ? calc::unit::y_log2_1p_x(extended_of(y), extended_of(x))
                              : calc::unit::y_log2_x(extended_of(y), extended_of(x));
        unsigned flags = calc::unit::status_word() & 0x3F;
        Bits got{r.sign_exponent, r.significand};
        bool result_ok = same(got, want.result);
        if (!result_ok) ++c.wrong_results;
        if (flags != want.flags) ++c.wrong_flags;
        if ((!result_ok || flags != want.flags) && (!result_ok || shown++ < 10)) {
            std::printf(
                "%s y %04X:%016llX x %04X:%016llX: got %04X:%016llX flags %02X, "
                "want %04X:%016llX flags %02X\n",
                name, y.sign_exponent, static_cast<unsigned long long>(y.significand),
                x.sign_exponent, static_cast<unsigned long long>(x.significand), got.sign_exponent,
                static_cast<unsigned long long>(got.significand), flags, want.result.sign_exponent,
                static_cast<unsigned long long>(want.result.significand), want.flags);
        }
        double share = share_of_bound(y, x, one_plus);
        if (share > c.largest_share) c.largest_share = share;
        if (share >= 1) ++c.beyond_bound;
        calc::soft::Path path = path_taken(y, x, one_plus);
        if (path == calc::soft::Path::undecided) ++c.wide_unsettled;
        if (path == calc::soft::Path::wide || path == calc::soft::Path::undecided) {
            ++c.fast_unsettled;
            std::printf("%s unsettled by the fast path: y %04X:%016llX x %04X:%016llX\n", name,
                        y.sign_exponent, static_cast<unsigned long long>(y.significand),
                        x.sign_exponent, static_cast<unsigned long long>(x.significand));
        }
        unsigned field = want.result.sign_exponent & 0x7FFF;
        bool beside = field == 0 ? (want.result.significand >> 62) == 1 : field == 1;
        if (beside) ++c.beside_smallest_normal;
#if defined(__x86_64__)
        // The x87's fyl2xp1 is defined for |x| < 1 - sqrt(2)/2 only.
        bool in_domain =
            !one_plus || (x.sign_exponent & 0x7FFF) < 0x3FFD ||
            ((x.sign_exponent & 0x7FFF) == 0x3FFD && x.significand < 0x95F619980C4336F7);
        if (beside && in_domain) {
            unsigned x87_flags = 0;
            if (same(on_x87(y, x, one_plus, x87_flags), want.result)) {
                ++c.x87_compared;
                double d = x87_flags != flags ? offset_from_tininess_boundary(y, x, one_plus) : 0;
                if (d < 0) d = -d;
                if (d > c.largest_offset) c.largest_offset = d;
                if (x87_flags != flags && c.x87_flag_differences++ < 10) {
                    std::printf(
                        "%s y %04X:%016llX x %04X:%016llX: flags %02X, the x87's %02X; "
                        "|y log2| is 2^-16382 (1 - 2^-65 (1 + %.3g))\n",
                        name, y.sign_exponent, static_cast<unsigned long long>(y.significand),
                        x.sign_exponent, static_cast<unsigned long long>(x.significand), flags,
                        x87_flags, offset_from_tininess_boundary(y, x, one_plus));
                }
            }
        }
#endif
    }
    std::printf(
        "%s: %ld operands, %ld results and %ld flags differing from MPFR; "
        "fast path unsettled on %ld (%.3g), the wide one on %ld; errors beyond their "
        "bounds %ld, the largest %.3g of its bound; %ld results beside 2^-16382, flags "
        "compared with the x87 on %ld: %ld differ, at most %.3g from the tininess "
        "boundary\n",
        name, c.operands, c.wrong_results, c.wrong_flags, c.fast_unsettled,
        static_cast<double>(c.fast_unsettled) / static_cast<double>(c.operands), c.wide_unsettled,
        c.beyond_bound, c.largest_share, c.beside_smallest_normal, c.x87_compared,
        c.x87_flag_differences, c.largest_offset);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: log2_run OPERANDS [SEED] [fyl2x|fyl2xp1]\n");
        return 2;
    }
    long count = std::atol(argv[1]);
    std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 1;
    const char* only = argc > 3 ? argv[3] : "";
    if (only[0] == 0 || only == std::string_view("fyl2x")) run("fyl2x", false, count, seed);
    if (only[0] == 0 || only == std::string_view("fyl2xp1")) run("fyl2xp1", true, count, seed);
    return 0;
}
