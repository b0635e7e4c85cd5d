// The mechanism behind the start-up and termination tables and the at-exit list. The tables
// themselves, whose entries name routines of every layer, belong to the process frame.
#pragma once

#include <cstdint>

namespace calc {

using Routine = void (*)();

struct TableEntry {
    std::uint8_t kind;      // 0: main code, 1: elsewhere, 0xFF: already run
    std::uint8_t priority;  // order key
    Routine routine;
};

inline constexpr std::uint8_t entry_run = 0xFF;

// Runs every entry not yet run, each once: lowest priority first (start-up) or highest
// first (termination); on a tie the entry that stands last in the table wins.
void run_startup_table(TableEntry* table, int count);
void run_termination_table(TableEntry* table, int count);

// Appends a routine to the at-exit list of 32: 0 when registered, 1 when the list is full.
int register_at_exit(Routine routine);

// Calls the at-exit routines, the last registered first, emptying the list.
void run_at_exit_list();

}  // namespace calc
