// The same dialogue as a user would write it with std::complex and iostreams. For the input
// (1,2) (3,4) (3,4) it writes the same bytes as complexcalc.
#include <complex>
#include <iostream>

namespace {

void line(const char* label, std::complex<double> v) {
    std::cout << label << '(' << v.real() << ", " << v.imag() << ")\r\n";
}

}  // namespace

int main() {
    std::complex<double> a, b, x;
    std::cout.precision(5);
    std::cout << "Enter complex number A in the form (real,imag): ";
    std::cin >> a;
    std::cout << "Enter complex number B in the form (real,imag): ";
    std::cin >> b;
    line("A + B = ", a + b);
    line("A - B = ", a - b);
    line("A * B = ", a * b);
    line("A / B = ", a / b);
    line("A raised to the power B = ", std::pow(a, b));
    std::cout << "Enter complex number X in the form (real,imag): ";
    std::cin >> x;
    line("square of X = ", x * x);
    line("square root of X = ", std::sqrt(x));
    line("conjugate of X = ", std::conj(x));
    std::cout << "absolute value of X = " << std::abs(x) << "\r\n";
    line("reciprocal value of X = ", 1.0 / x);
}
