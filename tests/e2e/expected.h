// Building blocks of the bytes the program writes: prompts, result lines, reports.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "support/fault_texts.h"

namespace calc::e2e {

inline constexpr std::string_view prompt_a = "Enter complex number A in the form (real,imag): ";
inline constexpr std::string_view prompt_b = "Enter complex number B in the form (real,imag): ";
inline constexpr std::string_view prompt_x = "Enter complex number X in the form (real,imag): ";

inline constexpr std::string_view sum = "A + B = ";
inline constexpr std::string_view difference = "A - B = ";
inline constexpr std::string_view product = "A * B = ";
inline constexpr std::string_view quotient = "A / B = ";
inline constexpr std::string_view power = "A raised to the power B = ";
inline constexpr std::string_view square = "square of X = ";
inline constexpr std::string_view square_root = "square root of X = ";
inline constexpr std::string_view conjugate = "conjugate of X = ";
inline constexpr std::string_view absolute = "absolute value of X = ";
inline constexpr std::string_view reciprocal = "reciprocal value of X = ";

inline constexpr std::string_view abnormal_end = test::abnormal_end_text;

inline std::string cat(std::initializer_list<std::string_view> pieces) {
    std::string all;
    for (auto p : pieces) all += p;
    return all;
}

// One result line: its label, the value's text and the line end as it reaches a handle.
inline std::string line(std::string_view label, std::string_view value) {
    return cat({label, value, "\r\n"});
}

// The five lines computed from A and B.
inline std::string ab_lines(std::string_view s, std::string_view d, std::string_view p,
                            std::string_view q, std::string_view w) {
    return cat(
        {line(sum, s), line(difference, d), line(product, p), line(quotient, q), line(power, w)});
}

// The five lines computed from X.
inline std::string x_lines(std::string_view sq, std::string_view root, std::string_view conj,
                           std::string_view abs, std::string_view recip) {
    return cat({line(square, sq), line(square_root, root), line(conjugate, conj),
                line(absolute, abs), line(reciprocal, recip)});
}

// A whole normal run: three prompts and ten lines.
inline std::string transcript(std::string_view ab, std::string_view x) {
    return cat({prompt_a, prompt_b, ab, prompt_x, x});
}

// The report of a trapped floating-point exception and the abnormal end after it.
inline std::string fp_fault(std::string_view word) {
    return test::fault_report_text(word);
}

// The report line of a math function error that the run survives.
inline std::string math_error(std::string_view function, std::string_view kind) {
    return cat({function, ": ", kind, " error\r\n"});
}

// The lines computed from A = B = X = (1, 0): what a variable holds until a read succeeds.
inline const std::string unread_ab = ab_lines("(2, 0)", "(0, 0)", "(1, 0)", "(1, 0)", "(1, 0)");
inline const std::string unread_x = x_lines("(1, 0)", "(1, 0)", "(1, 0)", "1", "(1, 0)");

// The lines of the worked example: A = (1,2), B = (3,4), X = (3,4).
inline const std::string example_ab =
    ab_lines("(4, 6)", "(-2, -2)", "(-5, 10)", "(0.44, 0.08)", "(0.12901, 0.033924)");
inline const std::string example_x = x_lines("(-7, 24)", "(2, 1)", "(3, -4)", "5", "(0.12, -0.16)");

}  // namespace calc::e2e
