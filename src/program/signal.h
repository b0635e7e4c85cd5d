// The one fault entry of the process: the processor's integer divide fault, or a trapped
// exception of the unit. Anything else it declines, and the platform passes it on to what
// the process had in place before (platform/process.h).
#pragma once

#include "platform/process.h"

namespace calc {

void fault_entry(const platform::Fault& fault);

}  // namespace calc
