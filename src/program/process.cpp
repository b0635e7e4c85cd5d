#include "program/process.h"

#include "complex/complex.h"
#include "dialogue/dialogue.h"
#include "fpu/fpu.h"
#include "platform/process.h"
#include "program/memory_check.h"
#include "program/signal.h"
#include "runtime/exit.h"
#include "runtime/tables.h"
#include "streams/standard.h"

namespace calc {
namespace {

// The priorities of every start-up and termination routine are set here and nowhere else:
// lowest first at start, highest first at the end, and of two entries with the same
// priority the later one first. So the tables do not run in the order they are listed:
// each entry says when it runs. The run starts with the standard streams, then the unit,
// then the completion of the stream objects and the complex zero; it ends with the stream
// objects, then the buffers, then the unit.
TableEntry startup_table[] = {
    {0, 16, fpu_setup},                  // runs second
    {0, 32, prepare_complex_zero},       // runs fourth
    {0, 16, standard_streams_setup},     // runs first
    {0, 32, standard_streams_complete},  // runs third
};

TableEntry termination_table[] = {
    {0, 16, fpu_shutdown},            // runs third
    {0, 16, stream_buffers_release},  // runs second
    {0, 32, standard_streams_end},    // runs first
};

constexpr int count_of(const auto& table) {
    return sizeof(table) / sizeof(table[0]);
}

// Output that could not be written is lost; a run that lost it does not end as a success.
int status_after_output(int status) {
    bool output_lost = (standard_output.state.value & bad_flag) != 0;
    return (status & 0xFF) == 0 && output_lost ? 1 : status;
}

}  // namespace

void normal_exit(int status) {
    run_at_exit_list();
    run_termination_table(termination_table, count_of(termination_table));
    final_exit(status_after_output(status));
}

void process_start() {
    platform::install_fault_entry(fault_entry);
    platform::keep_failed_writes_from_ending_the_run();
    platform::install_interrupt_exit();
    // Nothing has been set up yet: the uninitialised data is zero from the load, and the
    // short-memory end needs none of the start-up routines.
    if (process_memory_short()) abnormal_exit();
    run_startup_table(startup_table, count_of(startup_table));
    run_dialogue();
    normal_exit(0);
}

}  // namespace calc
