// What receives an unmasked exception of the software unit. The hardware has none (its
// traps arrive by SIGFPE, at the program's entry), but the program registers it on both.
#pragma once

#include <cstdint>

namespace calc::unit {

// The handler receives the status word (exception flags, error summary) and the control
// word at the trap; it is expected not to return. Without one the process gets a SIGFPE.
using TrapHandler = void (*)(std::uint16_t status, std::uint16_t control);

}  // namespace calc::unit
