// The polar-form functions: angle, polar construction, exponential, logarithm, power and
// square root. The order of the real-function calls below is the order in which their error
// reports appear, so each step stands where it does on purpose.
#include "complex/complex.h"
#include "realmath/mathfn.h"

namespace calc {
namespace {

// The angle is halved by a single-precision constant.
constexpr float two = 2.0f;

}  // namespace

// A zero of either sign in both parts has the angle +0 without asking atan2, which would
// call (0, 0) a domain error.
Extended arg(const Complex& z) {
    if (z == complex_zero) return 0.0;
    return real::atan2(z.im, z.re);
}

Complex polar(double r, double t) {
    Complex z;
    z.im = to_double(real::sin(t) * widen(r));
    z.re = to_double(real::cos(t) * widen(r));
    return z;
}

Complex exp(const Complex& z) {
    double e = to_double(real::exp(z.re));
    return polar(e, z.im);
}

Complex log(const Complex& z) {
    double t = to_double(arg(z));
    double m = to_double(abs(z));
    double l = to_double(real::log(m));
    return Complex{l, t};
}

// A zero base with an exponent whose real part is strictly positive is zero; every other base,
// a zero one included, goes through the logarithm (log(0) reports and goes on with its value).
Complex pow(const Complex& a, const Complex& b) {
    if (a == complex_zero && unit::compare_signalling(0.0, widen(b.re)) == unit::Order::less)
        return complex_zero;
    Complex l = log(a);
    Complex p = b * l;
    return exp(p);
}

Complex sqrt(const Complex& z) {
    double t = to_double(arg(z) / static_cast<Extended>(two));
    double m = to_double(abs(z));
    double r = to_double(real::sqrt(m));
    return polar(r, t);
}

}  // namespace calc
