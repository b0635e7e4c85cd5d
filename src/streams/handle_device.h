// The devices of the standard handles: what the program's streams run on.
#pragma once

#include "streams/device.h"

namespace calc {

// The device of handle 0, 1 or 2, on the host's handles (platform/handles.h). Any other
// handle reads nothing, takes nothing and is no device.
const Device& handle_device(int handle);

}  // namespace calc
