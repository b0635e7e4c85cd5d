// The devices of the operating-system handles: what the program's streams run on.
#pragma once

#include "streams/device.h"

namespace calc {

// The devices of the operating-system handles 0, 1 and 2 (read, write, lseek, fstat).
const Device& posix_device(int handle);

}  // namespace calc
