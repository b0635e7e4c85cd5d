#include "runtime/tables.h"

namespace calc {
namespace {

// Whether `candidate` goes before `best`; on equal priorities the later entry wins,
// which a scan from the front gets by letting a tie replace the choice so far.
using Precedes = bool (*)(std::uint8_t candidate, std::uint8_t best);

bool lower_or_equal(std::uint8_t candidate, std::uint8_t best) {
    return candidate <= best;
}
bool higher_or_equal(std::uint8_t candidate, std::uint8_t best) {
    return candidate >= best;
}

TableEntry* next_entry(TableEntry* table, int count, Precedes precedes) {
    TableEntry* next = nullptr;
    for (int i = 0; i < count; ++i) {
        if (table[i].kind == entry_run) continue;
        if (next == nullptr || precedes(table[i].priority, next->priority)) next = &table[i];
    }
    return next;
}

// The entry is marked before its routine runs, so a routine that runs the table again
// (or ends the process from inside it) never runs twice.
void run_table(TableEntry* table, int count, Precedes precedes) {
    while (TableEntry* entry = next_entry(table, count, precedes)) {
        entry->kind = entry_run;
        if (entry->routine != nullptr) entry->routine();
    }
}

constexpr int at_exit_capacity = 32;
Routine at_exit_list[at_exit_capacity];
int at_exit_count = 0;

}  // namespace

void run_startup_table(TableEntry* table, int count) {
    run_table(table, count, lower_or_equal);
}

void run_termination_table(TableEntry* table, int count) {
    run_table(table, count, higher_or_equal);
}

int register_at_exit(Routine routine) {
    if (at_exit_count >= at_exit_capacity) return 1;
    at_exit_list[at_exit_count++] = routine;
    return 0;
}

void run_at_exit_list() {
    // Each routine leaves the list before it runs: one that ends the process normally
    // does not run itself again.
    while (at_exit_count > 0) {
        Routine routine = at_exit_list[--at_exit_count];
        if (routine != nullptr) routine();
    }
}

}  // namespace calc
