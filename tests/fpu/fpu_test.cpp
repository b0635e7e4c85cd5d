#include "fpu/fpu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "support/emulation.h"
#include "support/fault_fixtures.h"
#include "x87/fp_constants.h"
#include "x87/extended.h"

namespace calc {
namespace {

constexpr std::uint16_t run_cw = x87::run_control_word;
// The run's word with the denormal exception unmasked: the decoding knows its flag too.
constexpr std::uint16_t denormal_unmasked_cw = run_cw & ~x87::denormal_flag;

struct IndexCase {
    std::uint16_t status;
    std::uint16_t control;
    int index;
};

TEST(FpuFaultIndex, LowestPendingUnmaskedFlagOfTheFirstFour) {
    const IndexCase cases[] = {
        {0x0000, run_cw, 0},    // nothing raised
        {0x0081, run_cw, 1},    // invalid operation: Domain
        {0x0084, run_cw, 3},    // zero divide
        {0x0088, run_cw, 4},    // overflow
        {0x0082, run_cw, 0},    // denormal: masked in the run
        {0x0082, denormal_unmasked_cw, 2},  // ... an index of its own where unmasked
        {0x00B0, run_cw, 0},    // underflow and precision: masked
        {0x0030, 0x1300, 0},    // unmasked, yet never a fault of their own
        {0x008D, run_cw, 1},    // several pending: the lowest wins
        {0x008C, run_cw, 3},    // zero divide before overflow
        {0x0089, 0x1333, 4},    // a masked invalid flag is no pending one
        {0x0041, run_cw, 1},    // the stack-fault bit comes with an invalid flag
        {0x0040, 0x1300, 0},    // ... and is never a flag by itself
        {0x4701, run_cw, 1},    // condition codes do not matter
        {0x0001, run_cw, 1},    // the summary bit is the handler's test, not the index's
        {0xFFFF, 0xFFFF, 0},    // everything masked
    };
    for (const IndexCase& c : cases) {
        EXPECT_EQ(fpu_fault_index(c.status, c.control), c.index)
            << std::hex << "status " << c.status << " control " << c.control;
    }
}

// Declining is returning: the run goes on, with nothing written.
TEST(FpuHandleTrapDeathTest, DeclinesWhatIsNotTheUnits) {
    const IndexCase cases[] = {
        {0x0001, run_cw, 0},  // summary bit clear: the signal came from elsewhere
        {0x000D, run_cw, 0},  // likewise, whatever flags are left standing
        {0x00A0, run_cw, 0},  // summary set, only masked flags
        {0x0082, run_cw, 0},  // a masked denormal
    };
    for (const IndexCase& c : cases) {
        EXPECT_EXIT(
            {
                test::standard_error_on_handle_2();
                fpu_handle_trap(c.status, c.control);
                _exit(0);
            },
            ::testing::ExitedWithCode(0), "^$")
            << std::hex << "status " << c.status;
    }
}

using test::fault_report_pattern;

TEST(FpuHandleTrap, ReportsTheUnitsFaultAndEndsTheRun) {
    const struct {
        std::uint16_t status;
        const char* word;
    } cases[] = {
        {0x0081, "Domain"},
        {0x0084, "Divide by 0"},
        {0x0088, "Overflow"},
        {0x00AC, "Divide by 0"},  // the masked flags around it are left out
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                test::standard_error_on_handle_2();
                fpu_handle_trap(c.status, run_cw);
            },
            ::testing::ExitedWithCode(3), fault_report_pattern(c.word))
            << c.word;
    }
}

TEST(ReportFpFault, WordOfEachIndex) {
    const char* const words[] = {"Domain",     "Denormal",  "Divide by 0",
                                 "Overflow",   "Underflow", "Partial loss of precision",
                                 "Stack fault"};
    for (int index = 1; index <= 7; ++index) {
        EXPECT_EXIT(
            {
                test::standard_error_on_handle_2();
                report_fp_fault(index);
            },
            ::testing::ExitedWithCode(3), fault_report_pattern(words[index - 1]))
            << index;
    }
}

// Values the compiler cannot fold, so the operations run on the unit at run time.
volatile Extended zero = 0.0;
volatile Extended one = 1.0;
volatile Extended huge = 1.7976931348623157e308;
volatile Extended tiny = bits::extended(0x3FFF - 13000, 0x8000000000000000);  // 2^-13000
volatile double denormal = 1e-310;
volatile double infinity = bits::to_double(0x7FF0000000000000);

TEST(FpuTrap, ArithmeticFaultsEndTheRunWithTheirWord) {
    const struct {
        const char* what;
        Extended (*call)();
        const char* word;
    } cases[] = {
        {"0 / 0", [] { return zero / zero; }, "Domain"},
        {"inf - inf", [] { return (Extended)infinity - (Extended)infinity; }, "Domain"},
        {"1 / 0", [] { return one / zero; }, "Divide by 0"},
        {"rounding 2 * largest to double",
         [] { return (Extended)unit::round_to_double(huge * 2.0); }, "Overflow"},
        {"loading a signalling NaN",
         [] { return unit::load_double(bits::to_double(0x7FF0000000000001)); }, "Domain"},
        {"a signalling comparison with a NaN",
         [] {
             return (Extended)(unit::compare_signalling(
                                      zero / one + huge * 0.0,
                                      (Extended)bits::to_double(0x7FF8000000000000)) ==
                                  unit::Order::unordered);
         },
         "Domain"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(test::run_armed(c.call), ::testing::ExitedWithCode(3), fault_report_pattern(c.word))
            << c.what;
    }
}

TEST(FpuTrap, UnderflowAndDenormalOperandsDoNotTrap) {
    EXPECT_EXIT(test::run_armed([] { return (Extended)unit::round_to_double(tiny); }),
                ::testing::ExitedWithCode(0), "^$");
    EXPECT_EXIT(test::run_armed([] { return (Extended)denormal * one + (Extended)denormal; }),
                ::testing::ExitedWithCode(0), "^$");
}

TEST(FpuSetup, RunControlWordArmedThenShutDown) {
    fpu_setup();
    // Read everything first: while armed in this process no trap may be raised.
    std::uint16_t cw = unit::control_word();
    std::uint16_t sw = unit::status_word();
    bool armed = fpu_handler_armed();
    fpu_shutdown();
    EXPECT_EQ(cw & ~0x0040, 0x1332);  // bit 6 is reserved
    EXPECT_EQ(sw & 0x00FF, 0);
    EXPECT_TRUE(armed);
    EXPECT_FALSE(fpu_handler_armed());
    EXPECT_EQ(unit::control_word(), x87::initial_control_word);  // everything masked again
}

TEST(FpuSetup, StaleFlagsDoNotTrapOnceUnmasked) {
    // A flag raised while everything was masked would trap at the first wait after the
    // run's control word is in place, unless set-up clears it first.
    EXPECT_EXIT(
        {
            volatile Extended r = zero / zero;
            (void)r;
            fpu_setup();
            unit::wait();
            _exit((unit::status_word() & x87::exception_flags) == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FpuShutdown, DoesNothingBeforeSetup) {
    if (test::emulated) GTEST_SKIP() << "starts the test program again, which emulation cannot";
    // A fresh process, so that no earlier test has run the set-up.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unit::load_control_word(0x027F);
            bool before = !fpu_handler_armed();
            fpu_shutdown();
            _exit(before && unit::control_word() == 0x027F && !fpu_handler_armed() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace calc
