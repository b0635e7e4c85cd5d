// The calculator dialogue: read A and B, show five results, read X, show five more.
#include "dialogue/dialogue.h"

#include <cstddef>

#include "complex/complex_text.h"
#include "realtext/real_writer.h"
#include "streams/standard.h"

namespace calc {
namespace {

// The value every variable holds until a read succeeds. It must be a defined value, and with
// (1, 0) every result of the dialogue is defined, so a failed read never ends the run.
constexpr Complex unread{1.0, 0.0};

// A label or prompt with its length, taken from the literal when the program is compiled.
struct Label {
    const char* text;
    std::size_t length;
    template <std::size_t N>
    constexpr Label(const char (&literal)[N]) : text(literal), length(N - 1) {}
};

void write_label(const Label& label) {
    write_text(standard_output, label.text, label.length);
}

// The value has been computed in full by the caller, so its reports and traps come before the
// label. The wait delivers any exception still pending before anything is written.
void write_line(const Label& label, const Complex& value) {
    unit::wait();
    write_label(label);
    write_complex(standard_output, value);
    write_text(standard_output, "\n", 1);
}

void write_line(const Label& label, double value) {
    unit::wait();
    write_label(label);
    write_real(standard_output, unit::load_double(value));
    write_text(standard_output, "\n", 1);
}

void read_value(const Label& prompt, Complex& target) {
    write_label(prompt);
    read_complex(standard_input, target);
}

}  // namespace

Complex square(Complex x) {
    return x * x;
}

void run_dialogue() {
    Complex a = unread;
    Complex b = unread;
    Complex x = unread;

    read_value("Enter complex number A in the form (real,imag): ", a);
    read_value("Enter complex number B in the form (real,imag): ", b);
    write_line("A + B = ", a + b);
    write_line("A - B = ", a - b);
    write_line("A * B = ", a * b);
    write_line("A / B = ", a / b);
    write_line("A raised to the power B = ", pow(a, b));

    read_value("Enter complex number X in the form (real,imag): ", x);
    write_line("square of X = ", square(x));
    write_line("square root of X = ", sqrt(x));
    write_line("conjugate of X = ", conj(x));
    write_line("absolute value of X = ", to_double(abs(x)));
    write_line("reciprocal value of X = ", 1.0 / x);
}

}  // namespace calc
