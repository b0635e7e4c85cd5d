// The complex value and its operations. Every part is formed in extended precision and
// rounded to double exactly once, at the point each operation names.
#pragma once

#include "x87/extended.h"

namespace calc {

struct Complex {
    double re;
    double im;
};

// The zero value (+0, +0), prepared by its start-up routine.
extern Complex complex_zero;
void prepare_complex_zero();

// The single rounding point of every part: store to double and wait, so an overflow
// traps right here.
inline double to_double(Extended x) { return unit::round_to_double(x); }

// The widening of every part: a load that waits, so it is ordered with the stores and a
// part's arithmetic never moves ahead of the previous part's rounding.
inline Extended widen(double d) { return unit::load_double(d); }

Complex operator+(const Complex& a, const Complex& b);
Complex operator-(const Complex& a, const Complex& b);
Complex operator*(const Complex& a, const Complex& b);
Complex operator/(const Complex& a, const Complex& b);
Complex operator/(double d, const Complex& z);
Complex operator/(const Complex& z, double d);
Complex operator*(double d, const Complex& z);
bool operator==(const Complex& a, const Complex& b);  // signalling comparisons

Complex conj(const Complex& z);
Extended norm(const Complex& z);
Extended abs(const Complex& z);
Extended arg(const Complex& z);
Complex polar(double r, double t);
Complex exp(const Complex& z);
Complex log(const Complex& z);
Complex pow(const Complex& a, const Complex& b);
Complex sqrt(const Complex& z);

}  // namespace calc
