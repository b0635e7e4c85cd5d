#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/tables.h"

namespace calc {
namespace {

std::vector<int> calls;

template <int N>
void record() {
    calls.push_back(N);
}

constexpr Routine recorders[] = {record<1>, record<2>, record<3>, record<4>, record<5>};

std::vector<TableEntry> make_table(const std::vector<std::uint8_t>& priorities) {
    std::vector<TableEntry> table;
    for (std::size_t i = 0; i < priorities.size(); ++i) {
        table.push_back({0, priorities[i], recorders[i]});
    }
    return table;
}

// The order in which a table runs its entries, as entry numbers counted from 1.
std::vector<int> run_order(const std::vector<std::uint8_t>& priorities, bool at_start) {
    std::vector<TableEntry> table = make_table(priorities);
    calls.clear();
    if (at_start) {
        run_startup_table(table.data(), static_cast<int>(table.size()));
    } else {
        run_termination_table(table.data(), static_cast<int>(table.size()));
    }
    return calls;
}

struct OrderCase {
    std::vector<std::uint8_t> priorities;
    std::vector<int> startup_order;
    std::vector<int> termination_order;
};

const OrderCase order_cases[] = {
    // The program's start-up table: the streams (16, later) before the unit (16, earlier).
    {{16, 32, 16, 32}, {3, 1, 4, 2}, {4, 2, 3, 1}},
    // The program's termination table: buffer release (16, later) before the unit.
    {{16, 16, 32}, {2, 1, 3}, {3, 2, 1}},
    // All equal: the last entry first, whichever end.
    {{7, 7, 7}, {3, 2, 1}, {3, 2, 1}},
    // Priorities are unsigned bytes: 255 is the highest, 0 the lowest.
    {{255, 0, 128}, {2, 3, 1}, {1, 3, 2}},
    // A strictly ordered table, in both directions.
    {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}},
    // One entry; and none at all.
    {{9}, {1}, {1}},
    {{}, {}, {}},
};

TEST(ProcessTable, RunsByPriorityWithTiesToTheLaterEntry) {
    for (const OrderCase& c : order_cases) {
        SCOPED_TRACE(::testing::PrintToString(c.priorities));
        EXPECT_EQ(run_order(c.priorities, true), c.startup_order);
        EXPECT_EQ(run_order(c.priorities, false), c.termination_order);
    }
}

TEST(ProcessTable, SkipsEntriesAlreadyRunAndTreatsBothKindsAlike) {
    std::vector<TableEntry> table = {
        {entry_run, 0, record<1>},  // marked as run: never called
        {1, 50, record<2>},         // a routine elsewhere runs like one in the main code
        {0, 40, record<3>},
    };
    calls.clear();
    run_startup_table(table.data(), 3);
    EXPECT_EQ(calls, (std::vector<int>{3, 2}));
    for (const TableEntry& e : table) EXPECT_EQ(e.kind, entry_run);
}

TEST(ProcessTable, EachRoutineRunsOnceEvenWhenTheTableRunsAgain) {
    std::vector<TableEntry> table = make_table({16, 32, 16});
    calls.clear();
    run_termination_table(table.data(), 3);
    run_termination_table(table.data(), 3);
    run_startup_table(table.data(), 3);
    EXPECT_EQ(calls, (std::vector<int>{2, 3, 1}));
}

TableEntry* reentrant_table = nullptr;

// A routine that runs its own table again from inside, as an end started by a routine
// would: the entry is marked before it is called, so nothing runs twice.
void run_table_again() {
    calls.push_back(0);
    run_termination_table(reentrant_table, 3);
}

TEST(ProcessTable, RoutineThatRunsItsTableAgainDoesNotRunTwice) {
    TableEntry table[] = {{0, 10, record<1>}, {0, 30, run_table_again}, {0, 20, record<3>}};
    reentrant_table = table;
    calls.clear();
    run_termination_table(table, 3);
    EXPECT_EQ(calls, (std::vector<int>{0, 3, 1}));
}

TEST(AtExitList, HoldsThirtyTwoAndRunsTheLastRegisteredFirst) {
    calls.clear();
    for (int i = 0; i < 32; ++i) {
        ASSERT_EQ(register_at_exit(recorders[i % 5]), 0) << "registration " << i;
    }
    EXPECT_EQ(register_at_exit(record<5>), 1);  // full: refused and not kept
    run_at_exit_list();
    ASSERT_EQ(calls.size(), 32u);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(calls[i], (31 - i) % 5 + 1) << "call " << i;

    // Running empties the list: nothing runs twice and there is room again.
    calls.clear();
    run_at_exit_list();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(register_at_exit(record<1>), 0);
    run_at_exit_list();
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

}  // namespace
}  // namespace calc
