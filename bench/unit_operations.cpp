// The software unit's basic operations one at a time, for callgrind: each function below
// runs one operation `calls` times on normal operands under the program's control word
// (the inline fast paths), and `loop_only` the same loop without it, so that the
// difference over `calls` is the operation's cost. bench/unit_operations.sh builds it
// against a software-unit build and prints the figures.
#include <cstdint>

#include "x87/extended.h"
#include "x87/fp_constants.h"

// Written so that no result is dropped: outside the file's namespace, never read here.
calc::Extended extended_sink;
double double_sink;
int int_sink;

namespace {

using calc::Extended;
namespace unit = calc::unit;

constexpr int calls = 1000;

volatile Extended operand_a = Extended(1.2345678901234567);
volatile Extended operand_b = Extended(3.25);
volatile double operand_d = 2.5;

#define CALC_BENCH(name, body)            \
    [[gnu::noinline]] void name() {       \
        for (int i = 0; i < calls; ++i) { \
            Extended a = operand_a;       \
            Extended b = operand_b;       \
            double d = operand_d;         \
            (void)a, (void)b, (void)d;    \
            body;                         \
        }                                 \
    }

CALC_BENCH(loop_only, extended_sink = a)
CALC_BENCH(op_add, extended_sink = a + b)
CALC_BENCH(op_subtract, extended_sink = a - b)
CALC_BENCH(op_multiply, extended_sink = a * b)
CALC_BENCH(op_divide, extended_sink = a / b)
CALC_BENCH(op_square_root, extended_sink = unit::square_root(a))
CALC_BENCH(op_less, int_sink = a < b)
CALC_BENCH(op_store, double_sink = unit::round_to_double(a))
CALC_BENCH(op_to_int, int_sink = unit::truncate_to_int(b))
CALC_BENCH(op_truncate, extended_sink = unit::truncate(b))
CALC_BENCH(op_load, extended_sink = unit::load_double(d))
CALC_BENCH(op_scale, extended_sink = unit::scale(a, b))

}  // namespace

int main() {
    unit::load_control_word(calc::x87::run_control_word);
    loop_only();
    op_add();
    op_subtract();
    op_multiply();
    op_divide();
    op_square_root();
    op_less();
    op_store();
    op_to_int();
    op_truncate();
    op_load();
    op_scale();
    return 0;
}
