// The arithmetic of Complex. Each part is formed in extended precision from operands widened
// by a waiting load, and rounded to double by a waiting store. Because the loads and stores
// are the unit's own sequenced instructions, the second part of a result cannot be started
// before the first part is stored: which exception traps first is fixed by the order below.
#include "complex/complex.h"

#include <bit>
#include <cstdint>

namespace calc {
namespace {

constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;

// The sign bit changed and nothing else: no load, so no exception even for a signalling NaN.
double negate_bits(double d) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(d) ^ sign_bit);
}

}  // namespace

Complex complex_zero;

void prepare_complex_zero() {
    complex_zero = Complex{0.0, 0.0};
}

Complex operator+(const Complex& a, const Complex& b) {
    Complex r;
    r.re = to_double(widen(a.re) + widen(b.re));
    r.im = to_double(widen(a.im) + widen(b.im));
    return r;
}

Complex operator-(const Complex& a, const Complex& b) {
    Complex r;
    r.re = to_double(widen(a.re) - widen(b.re));
    r.im = to_double(widen(a.im) - widen(b.im));
    return r;
}

// The imaginary part first: its exceptions come before those of the real part.
Complex operator*(const Complex& a, const Complex& b) {
    Complex r;
    Extended t1 = widen(a.im) * widen(b.re);
    Extended t2 = widen(a.re) * widen(b.im);
    r.im = to_double(t1 + t2);
    Extended t3 = widen(a.re) * widen(b.re);
    Extended t4 = widen(a.im) * widen(b.im);
    r.re = to_double(t3 - t4);
    return r;
}

// No test of d: a zero divisor traps as the division itself says (0/0 or x/0).
Complex operator/(const Complex& z, double d) {
    Complex r;
    r.im = to_double(widen(z.im) / widen(d));
    r.re = to_double(widen(z.re) / widen(d));
    return r;
}

Complex operator*(double d, const Complex& z) {
    Complex r;
    r.im = to_double(widen(z.im) * widen(d));
    r.re = to_double(widen(z.re) * widen(d));
    return r;
}

// The norm is rounded before anything is divided: a divisor too large for its norm to be a
// double overflows there, one too small makes the divisions divide by zero.
Complex operator/(const Complex& a, const Complex& b) {
    double n = to_double(norm(b));
    Complex c = conj(b);
    Complex p = a * c;
    return p / n;
}

Complex operator/(double d, const Complex& z) {
    double n = to_double(norm(z));
    Complex c = conj(z);
    Complex p = d * c;
    return p / n;
}

// Signalling comparisons: a NaN in a compared part is an invalid operation. The imaginary
// parts are compared only when the real parts are equal.
bool operator==(const Complex& a, const Complex& b) {
    if (!unit::equal_signalling(widen(a.re), widen(b.re))) return false;
    return unit::equal_signalling(widen(a.im), widen(b.im));
}

Complex conj(const Complex& z) {
    return Complex{z.re, negate_bits(z.im)};
}

Extended norm(const Complex& z) {
    Extended re = widen(z.re);
    Extended im = widen(z.im);
    return re * re + im * im;
}

// The extended exponent range holds the sum of squares of any doubles, so no scaling and no
// real square root with its error reports are needed.
Extended abs(const Complex& z) {
    return unit::square_root(norm(z));
}

}  // namespace calc
