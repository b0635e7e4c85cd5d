// The frame of the process: its start, its start-up and termination tables, its normal end.
#pragma once

namespace calc {

// At-exit routines (last registered first), the termination table, then final_exit. The
// status becomes 1 when it is 0 and standard output ends the run with its bad flag set.
[[noreturn]] void normal_exit(int status);

// The whole run: divide-fault handler, memory check, start-up table, the dialogue, and
// normal_exit. Does not return.
[[noreturn]] void process_start();

}  // namespace calc
