// The math error record, its fixed hook and the report line.
#include "realmath/math_error_branch.h"
#include "realmath/mathfn.h"
#include "runtime/error_number.h"
#include "streams/formatted_print.h"
#include "streams/standard.h"
#include "x87/extended.h"

namespace calc {
namespace {

// Indexed by kind; kind 0 has no name.
const char* const kind_names[] = {
    "", "DOMAIN", "SING", "OVERFLOW", "UNDERFLOW", "TLOSS", "PLOSS",
};

const char* kind_name(std::int16_t kind) {
    // Only 1..6 occur; anything else must not index past the table.
    if (kind < 1 || kind > 6) return "";
    return kind_names[kind];
}

}  // namespace

std::int16_t math_error_hook(MathError& error) {
    switch (error.kind) {
        case underflow_error:
            error.result = 0.0;
            return 1;
        case tloss_error:
            return 1;
        default:
            return 0;
    }
}

double report_math_error(std::int16_t kind, const char* function_name, const double* arg1,
                         const double* arg2, double result) {
    MathError error{kind, function_name, arg1 ? *arg1 : 0.0, arg2 ? *arg2 : 0.0, result};
    if (math_error_hook(error) == 0) {
        // A trap still pending from the computation must end the run before the line.
        unit::wait();
        const char* const texts[] = {function_name, kind_name(kind)};
        formatted_print(standard_error, "%s: %s error\n", texts, 2);
        bool range = kind == overflow_error || kind == underflow_error;
        error_number = range ? range_error_code : domain_error_code;
    }
    return error.result;
}

Extended math_error_branch(std::int16_t kind, const char* function_name, double x,
                              double result) {
    // The value is not needed: the load is there so that a NaN code traps before anything
    // is recorded or reported.
    (void)unit::load_double(result);
    double answer = report_math_error(kind, function_name, &x, nullptr, result);
    return (Extended)answer;
}

}  // namespace calc
