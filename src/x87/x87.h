// The one place where the program talks to the x87 unit in its own instructions.
//
// Everything the compiler emits by itself for `long double` (fld, fstp, fadd, fmul, fdiv,
// fchs, fabs, fucomi, fcomi) stays ordinary C++. What it never emits, or emits without the
// wait the program needs, is wrapped here: control and status words, initialisation,
// the explicit wait, the signalling comparison, the rounding to double that traps on the
// spot, the transcendental instructions and the unit's constants.
//
// An unmasked exception is raised by the instruction that causes it but delivered only
// at the next waiting x87 instruction. The wrappers whose exceptions must end the run
// before the caller's next side effect therefore end with `fwait`.
#pragma once

#include <cstdint>

#include "x87/fp_constants.h"

namespace calc::x87 {

// ---- control, status, initialisation ---------------------------------------------

inline std::uint16_t control_word() {
    std::uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw)::"memory");
    return cw;
}

inline void load_control_word(std::uint16_t cw) { asm volatile("fldcw %0" ::"m"(cw) : "memory"); }

inline std::uint16_t status_word() {
    std::uint16_t sw;
    asm volatile("fnstsw %0" : "=am"(sw)::"memory");
    return sw;
}

// fninit: empty register stack, initial_control_word (everything masked), flags clear.
inline void init() { asm volatile("fninit" ::: "memory"); }

// fnclex: clear the exception flags without waiting.
inline void clear_exceptions() { asm volatile("fnclex" ::: "memory"); }

// fwait: deliver any pending unmasked exception now.
inline void wait() { asm volatile("fwait" ::: "memory"); }

// ---- loads and stores that must trap where they stand ------------------------------

// Round an extended value to double by a store, then wait: an overflow (or an invalid
// operand) of the store traps right here, before anything the caller does next.
inline double round_to_double(long double x) {
    double d;
    asm volatile("fstpl %0\n\tfwait" : "=m"(d) : "t"(x) : "st", "memory");
    return d;
}

// Widen a double by a load, then wait: loading a signalling NaN is an invalid operation
// and traps here.
inline long double load_double(double d) {
    long double x;
    asm volatile("fldl %1\n\tfwait" : "=t"(x) : "m"(d) : "memory");
    return x;
}

// ---- comparisons ----------------------------------------------------------------------

enum class Order { less, equal, greater, unordered };

// Signalling comparison of a with b (fcomi): any NaN operand is an invalid operation and
// traps before this returns. Of the plain C++ comparisons on long double, == and != are
// quiet (fucomi); <, <=, > and >= signal too (fcomi), but with no wait after them.
inline Order compare_signalling(long double a, long double b) {
    bool below, equal, unordered;
    asm volatile(
        "fcomip %%st(1), %%st\n\t"
        "fstp %%st(0)\n\t"
        "fwait"
        : "=@ccc"(below), "=@ccz"(equal), "=@ccp"(unordered)
        : "t"(a), "u"(b)
        : "st", "st(1)", "memory");
    if (unordered) return Order::unordered;
    if (equal) return Order::equal;
    return below ? Order::less : Order::greater;
}

inline bool equal_signalling(long double a, long double b) {
    return compare_signalling(a, b) == Order::equal;
}

// ---- rounding to an integer -----------------------------------------------------------

// x with its fraction dropped (rounding toward zero). The rounding control is switched
// to chop for the one instruction and put back at once.
inline long double truncate(long double x) {
    std::uint16_t saved = control_word();
    std::uint16_t chop = static_cast<std::uint16_t>(saved | round_toward_zero);
    long double r;
    asm volatile(
        "fldcw %2\n\t"
        "frndint\n\t"
        "fldcw %3"
        : "=t"(r)
        : "0"(x), "m"(chop), "m"(saved)
        : "memory");
    return r;
}

// x truncated toward zero and stored as a 32-bit integer (fistp under chop), then a
// wait: an infinity or a NaN is an invalid operation and traps here.
inline std::int32_t truncate_to_int(long double x) {
    std::uint16_t saved = control_word();
    std::uint16_t chop = static_cast<std::uint16_t>(saved | round_toward_zero);
    std::int32_t n;
    asm volatile(
        "fldcw %2\n\t"
        "fistpl %0\n\t"
        "fldcw %3\n\t"
        "fwait"
        : "=m"(n)
        : "t"(x), "m"(chop), "m"(saved)
        : "st", "memory");
    return n;
}

// ---- arithmetic the compiler would send to the C library ------------------------------

// fsqrt: the correctly rounded extended square root.
inline long double square_root(long double x) {
    long double r;
    asm("fsqrt" : "=t"(r) : "0"(x));
    return r;
}

// fsin / fcos: the unit's own, with its own reduction of the argument.
inline long double sine(long double x) {
    long double r;
    asm("fsin" : "=t"(r) : "0"(x));
    return r;
}

inline long double cosine(long double x) {
    long double r;
    asm("fcos" : "=t"(r) : "0"(x));
    return r;
}

// fpatan: arctan(y / x), the quadrant from the signs of both.
inline long double partial_arctangent(long double y, long double x) {
    long double r;
    asm("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

// fyl2x: y * log2(x).
inline long double y_log2_x(long double y, long double x) {
    long double r;
    asm("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

// fyl2xp1: y * log2(1 + x), for |x| < 1 - sqrt(2)/2.
inline long double y_log2_1p_x(long double y, long double x) {
    long double r;
    asm("fyl2xp1" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

// f2xm1: 2^x - 1, for -1 <= x <= 1.
inline long double exp2_minus_1(long double x) {
    long double r;
    asm("f2xm1" : "=t"(r) : "0"(x));
    return r;
}

// fscale: x * 2^trunc(n).
inline long double scale(long double x, long double n) {
    long double r;
    asm("fscale" : "=t"(r) : "0"(x), "u"(n));
    return r;
}

// ---- the unit's constants (rounded to nearest under the program's control word) --------
// Volatile: the rounding follows the control word, so a load must not be merged with one
// made under another.

inline long double pi() {
    long double r;
    asm volatile("fldpi" : "=t"(r));
    return r;
}

inline long double ln_2() {
    long double r;
    asm volatile("fldln2" : "=t"(r));
    return r;
}

inline long double log2_e() {
    long double r;
    asm volatile("fldl2e" : "=t"(r));
    return r;
}

}  // namespace calc::x87
