// The lowest exit path: fixed messages written straight to handle 2, the guard area, and the
// end of the process. Everything here is safe inside the fault entry: it calls only the
// platform's handle writes and its end of the process.
#pragma once

#include <cstdint>

namespace calc {

// Writes "Abnormal program termination" CR LF (30 bytes) to handle 2, then final_exit(3).
[[noreturn]] void abnormal_exit();

// Writes "Divide error" CR LF (14 bytes) to handle 2, then final_exit(3).
[[noreturn]] void divide_error_exit();

// Checks the guard area (a change writes "Null pointer assignment" CR LF), then ends the
// process with the low 8 bits of status, with everything the process replaced on the host
// put back (platform::end_process).
[[noreturn]] void final_exit(int status);

// The guard area: 4 zero bytes, a fixed text of 40 characters and a zero byte, in the
// writable static data. Nothing in the program writes to it.
inline constexpr int guard_area_size = 45;
struct GuardArea {
    unsigned char bytes[guard_area_size];
};
extern GuardArea guard_area;

// The 16-bit sum of the guard area's bytes as built.
extern const std::uint16_t guard_check_value;

// The guard area's byte sum against the value fixed when the program was built.
bool guard_area_intact();

}  // namespace calc
