// The real functions behind the complex power and square root, and their error reports.
// They take doubles and answer in extended precision; the callers round where needed.
#pragma once

#include <cstdint>

#include "x87/extended.h"

namespace calc {

enum MathErrorKind : std::int16_t {
    domain_error = 1,
    sing_error = 2,
    overflow_error = 3,
    underflow_error = 4,
    tloss_error = 5,
    ploss_error = 6,
};

struct MathError {
    std::int16_t kind;
    const char* function_name;
    double arg1;
    double arg2;
    double result;
};

// The fixed hook: UNDERFLOW: result +0, handled; TLOSS: handled; others: not handled (0).
std::int16_t math_error_hook(MathError& error);

// Builds the record (absent arguments as 0), offers it to the hook, writes
// "<name>: <KIND> error\n" on the standard error stream and sets the error number when the
// hook did not handle it. Answers the record's result.
double report_math_error(std::int16_t kind, const char* function_name, const double* arg1,
                         const double* arg2, double result);

namespace real {

Extended sqrt(double x);
Extended log(double x);
Extended exp(double x);
Extended sin(double x);
Extended cos(double x);
Extended atan2(double y, double x);

}  // namespace real
}  // namespace calc
