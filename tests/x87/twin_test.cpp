// The software unit beside this machine's x87, on the patterned operands of
// operand_patterns.h: for every exact operation, under each of the four rounding controls,
// the same result bits and the same six exception flags. Built on x86-64 only, with the
// software unit's sources compiled beside the hardware.
//
// The part run by ctest is bounded (a few seconds); a longer run by hand:
//   CALC_TWIN_OPERANDS=1000000 build/tests/x87_twin_tests
// checks that many operands per operation and rounding control.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "x87/operand_patterns.h"
#include "x87/soft/soft_unit.h"
#include "x87/unit_operations.h"
#include "x87/x87_operations.h"

namespace calc::test {
namespace {

long operands_per_run() {
    const char* text = std::getenv("CALC_TWIN_OPERANDS");
    long n = text != nullptr ? std::atol(text) : 0;
    return n > 0 ? n : 20000;
}

// The rounding control's four settings, as the control word's bits 10 and 11 hold them.
constexpr std::uint16_t roundings[] = {0x0000, 0x0400, 0x0800, 0x0C00};
const char* const rounding_names[] = {"nearest", "down", "up", "chop"};

struct Outcome {
    Bits result;
    unsigned flags;
};

Outcome on_hardware(std::uint16_t control, Op op, Bits a, Bits b) {
    x87::load_control_word(control);
    x87::clear_exceptions();
    Bits r = run_hardware(op, a, b);
    return Outcome{r, static_cast<unsigned>(x87::status_word() & x87::exception_flags)};
}

Outcome on_twin(std::uint16_t control, Op op, Bits a, Bits b) {
    unit::load_control_word(control);
    unit::clear_exceptions();
    Bits r = run_on_unit(op, a, b);
    return Outcome{r, static_cast<unsigned>(unit::status_word() & x87::exception_flags)};
}

bool same(const Outcome& x, const Outcome& y) {
    return x.result.sign_exponent == y.result.sign_exponent &&
           x.result.significand == y.result.significand && x.flags == y.flags;
}

void print(const char* what, Bits x) {
    std::printf(" %s %04X:%016llX", what, x.sign_exponent,
                static_cast<unsigned long long>(x.significand));
}

// The differences over `count` operands of one operation under one rounding control; the
// first few are printed with their operands.
long differences(Op op, int rounding, long count) {
    OperandPatterns patterns(0x5EED0000u + static_cast<unsigned>(op) * 16u +
                             static_cast<unsigned>(rounding));
    std::uint16_t control = static_cast<std::uint16_t>(all_masked | roundings[rounding]);
    std::uint16_t saved = x87::control_word();
    long found = 0;
    for (long i = 0; i < count; ++i) {
        Bits a;
        Bits b;
        patterns.operands(op, a, b);
        Outcome hardware = on_hardware(control, op, a, b);
        Outcome twin = on_twin(control, op, a, b);
        if (same(hardware, twin)) continue;
        if (++found <= 5) {
            std::printf("%s %d under %s:", "operation", static_cast<int>(op),
                        rounding_names[rounding]);
            print("a", a);
            print("b", b);
            print("x87", hardware.result);
            std::printf(" %02X", hardware.flags);
            print("twin", twin.result);
            std::printf(" %02X\n", twin.flags);
        }
    }
    x87::load_control_word(saved);
    x87::clear_exceptions();
    return found;
}

struct Checked {
    Op op;
    const char* name;
};

// Every operation whose result the x87 gives exactly (correctly rounded, or exact).
const Checked exact_operations[] = {
    {Op::load, "load"},         {Op::store, "store"},       {Op::add, "add"},
    {Op::subtract, "subtract"}, {Op::multiply, "multiply"}, {Op::divide, "divide"},
    {Op::square_root, "sqrt"},  {Op::less, "less"},         {Op::equal, "equal"},
    {Op::compare, "compare"},   {Op::truncate, "truncate"}, {Op::to_int, "to_int"},
    {Op::scale, "scale"},
};

class Twin : public ::testing::TestWithParam<Checked> {};

TEST_P(Twin, SameResultsAndFlagsAsTheX87UnderEveryRounding) {
    long count = operands_per_run();
    for (int rounding = 0; rounding < 4; ++rounding)
        EXPECT_EQ(differences(GetParam().op, rounding, count), 0)
            << GetParam().name << " under " << rounding_names[rounding];
}

INSTANTIATE_TEST_SUITE_P(ExactOperations, Twin, ::testing::ValuesIn(exact_operations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Twin, ConstantsUnderEveryRounding) {
    for (Op op : {Op::pi, Op::ln_2, Op::log2_e}) {
        for (int rounding = 0; rounding < 4; ++rounding) {
            auto control = static_cast<std::uint16_t>(all_masked | roundings[rounding]);
            Outcome hardware = on_hardware(control, op, Bits{}, Bits{});
            Outcome twin = on_twin(control, op, Bits{}, Bits{});
            EXPECT_TRUE(same(hardware, twin))
                << "constant " << static_cast<int>(op) << " under " << rounding_names[rounding];
        }
    }
    x87::load_control_word(all_masked);
    x87::clear_exceptions();
}

// The number writer's digit step, one operation on the twin, against the x87's three
// (fistp under chop, the integer subtracted, times ten): mantissas mostly from below 1 up to
// 20, where the writer takes its digits, now and then anywhere.
TEST(Twin, DigitStepUnderEveryRounding) {
    OperandPatterns patterns(0xD161);
    std::uint16_t saved = x87::control_word();
    long found = 0;
    for (long i = 0; i < operands_per_run(); ++i) {
        std::uint16_t field = patterns.below(4) == 0
                                  ? patterns.exponent_field()
                                  : static_cast<std::uint16_t>(0x3FF8 + patterns.below(12));
        std::uint16_t sign = patterns.below(4) == 0 ? 0x8000 : 0;
        Bits m{static_cast<std::uint16_t>(sign | field), patterns.significand()};
        if (patterns.below(16) == 0) m = patterns.operand();  // zeros, specials, denormals
        int rounding = static_cast<int>(i % 4);
        auto control = static_cast<std::uint16_t>(all_masked | roundings[rounding]);

        x87::load_control_word(control);
        x87::clear_exceptions();
        volatile long double hardware_m = layout::extended<long double>(m);
        long double x = hardware_m;
        std::int32_t hardware_digit = x87::truncate_to_int(x);
        hardware_m = (x - (long double)hardware_digit) * 10.0;
        auto hardware_flags = static_cast<unsigned>(x87::status_word() & x87::exception_flags);
        Bits hardware_result = layout::parts_of(static_cast<long double>(hardware_m));

        unit::load_control_word(control);
        unit::clear_exceptions();
        volatile Extended twin_m = from_bits<Extended>(m);
        Extended y = twin_m;
        std::int32_t twin_digit = unit::digit_step(y);
        auto twin_flags = static_cast<unsigned>(unit::status_word() & x87::exception_flags);
        Bits twin_result = bits_of(y);

        if (hardware_digit == twin_digit &&
            same(Outcome{hardware_result, hardware_flags}, Outcome{twin_result, twin_flags}))
            continue;
        if (++found <= 5) {
            std::printf("digit step under %s:", rounding_names[rounding]);
            print("m", m);
            std::printf(" x87 %d", hardware_digit);
            print("", hardware_result);
            std::printf(" %02X twin %d", hardware_flags, twin_digit);
            print("", twin_result);
            std::printf(" %02X\n", twin_flags);
        }
    }
    x87::load_control_word(saved);
    x87::clear_exceptions();
    EXPECT_EQ(found, 0);
}

// The number reader's digit fold, a span of digits in one operation on the twin, against
// the x87's multiply and add per digit: values from 0 or from anywhere, spans of up to 60
// digits (some all zeros), under every rounding control.
TEST(Twin, FoldDigitsUnderEveryRounding) {
    OperandPatterns patterns(0xF01D);
    std::uint16_t saved = x87::control_word();
    long found = 0;
    for (long i = 0; i < operands_per_run() / 4; ++i) {
        Bits d = patterns.below(2) == 0 ? Bits{0, 0} : patterns.operand();
        char digits[60];
        auto n = static_cast<std::size_t>(patterns.below(61));
        bool zeros = patterns.below(4) == 0;
        for (std::size_t k = 0; k < n; ++k)
            digits[k] = zeros ? '0' : static_cast<char>('0' + patterns.below(10));
        int rounding = static_cast<int>(i % 4);
        auto control = static_cast<std::uint16_t>(all_masked | roundings[rounding]);

        x87::load_control_word(control);
        x87::clear_exceptions();
        volatile long double hardware_d = layout::extended<long double>(d);
        long double x = hardware_d;
        for (std::size_t k = 0; k < n; ++k) {
            hardware_d = x * 10.0 + static_cast<long double>(digits[k] - '0');
            x = hardware_d;
        }
        auto hardware_flags = static_cast<unsigned>(x87::status_word() & x87::exception_flags);
        Bits hardware_result = layout::parts_of(x);

        unit::load_control_word(control);
        unit::clear_exceptions();
        volatile Extended twin_d = from_bits<Extended>(d);
        Extended y = unit::fold_digits(twin_d, digits, n);
        auto twin_flags = static_cast<unsigned>(unit::status_word() & x87::exception_flags);
        Bits twin_result = bits_of(y);

        if (same(Outcome{hardware_result, hardware_flags}, Outcome{twin_result, twin_flags}))
            continue;
        if (++found <= 5) {
            std::printf("digit fold under %s:", rounding_names[rounding]);
            print("d", d);
            std::printf(" digits %.*s x87", static_cast<int>(n), digits);
            print("", hardware_result);
            std::printf(" %02X twin", hardware_flags);
            print("", twin_result);
            std::printf(" %02X\n", twin_flags);
        }
    }
    x87::load_control_word(saved);
    x87::clear_exceptions();
    EXPECT_EQ(found, 0);
}

}  // namespace
}  // namespace calc::test
