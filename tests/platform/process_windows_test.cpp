// The Win32 process: faults reach the entry through the vectored exception handler with
// what the entry needs to know, a declined fault goes on to the next handler, and the end
// of the process has the status asked for. Each case runs in a process of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>

#include "platform/process.h"
#include "x87/extended.h"
#include "x87/fp_constants.h"

namespace {

using calc::platform::Fault;

volatile int zero = 0;
volatile int dividend = 7;
volatile int quotient = 0;

// What the entry was told, as the status of the process: 10 an integer divide fault, 20 a
// fault with the unit's words whose zero-divide flag is pending and unmasked.
void telling_entry(const Fault& fault) {
    if (fault.kind == Fault::Kind::integer_divide) calc::platform::end_process(10);
    const bool zero_divide = (fault.status_word & calc::x87::zero_divide_flag) != 0 &&
                             (fault.control_word & calc::x87::zero_divide_flag) == 0;
    calc::platform::end_process(fault.has_unit_words && zero_divide ? 20 : 30);
}

void declining_entry(const Fault&) {}

// 1 / 0 on the x87 with the zero-divide exception unmasked; the wait makes it trap here.
void x87_divide_by_zero() {
    calc::unit::load_control_word(calc::x87::initial_control_word & ~calc::x87::zero_divide_flag);
    volatile calc::Extended one = 1;
    volatile calc::Extended nothing = zero;
    volatile calc::Extended q = one / nothing;
    calc::unit::wait();
    (void)q;
}

TEST(Win32FaultDeathTest, TheEntryIsToldWhatFaulted) {
    EXPECT_EXIT(
        {
            calc::platform::install_fault_entry(telling_entry);
            quotient = dividend / zero;
        },
        ::testing::ExitedWithCode(10), "");
    EXPECT_EXIT(
        {
            calc::platform::install_fault_entry(telling_entry);
            x87_divide_by_zero();
        },
        ::testing::ExitedWithCode(20), "");
}

// A declined fault is not swallowed: with nobody else to take it, the process ends by it.
TEST(Win32FaultDeathTest, ADeclinedFaultGoesOn) {
    EXPECT_EXIT(
        {
            calc::platform::install_fault_entry(declining_entry);
            quotient = dividend / zero;
            calc::platform::end_process(0);
        },
        [](int status) { return status != 0; }, "");
}

TEST(Win32ProcessDeathTest, EndsWithTheLowEightBitsOfTheStatus) {
    EXPECT_EXIT(calc::platform::end_process(0x1FE), ::testing::ExitedWithCode(0xFE), "");
}

// Nothing for the memory check at start to hold the run to.
TEST(Win32Process, NoMemoryLimitToMeet) {
    using calc::platform::MemoryLimit;
    EXPECT_EQ(calc::platform::memory_limit(MemoryLimit::address_space),
              calc::platform::no_memory_limit);
    EXPECT_EQ(calc::platform::memory_limit(MemoryLimit::stack), calc::platform::no_memory_limit);
    EXPECT_GT(calc::platform::page_size(), 0u);
}

}  // namespace
