// The calculator dialogue: three prompts, ten result lines, run once by the frame.
#pragma once

#include "complex/complex.h"

namespace calc {

// The copy of X multiplied by itself.
Complex square(Complex x);

void run_dialogue();

}  // namespace calc
