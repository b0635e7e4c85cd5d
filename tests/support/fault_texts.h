// The bytes a trapped floating-point exception leaves on handle 2: its report line and the
// abnormal end after it. The one copy for the unit tests' death patterns and the
// end-to-end expectations.
#pragma once

#include <string>
#include <string_view>

namespace calc::test {

inline constexpr std::string_view abnormal_end_text = "Abnormal program termination\r\n";

// "Floating point error: <word>." CR LF, then the abnormal end.
inline std::string fault_report_text(std::string_view word) {
    std::string text = "Floating point error: ";
    text += word;
    text += ".\r\n";
    text += abnormal_end_text;
    return text;
}

// The same bytes as the whole of a death test's output: anchored, the dot escaped.
inline std::string fault_report_pattern(std::string_view word) {
    std::string pattern = "^";
    for (char c : fault_report_text(word)) {
        if (c == '.') pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

}  // namespace calc::test
