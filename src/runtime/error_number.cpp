#include "runtime/error_number.h"

namespace calc {

std::int16_t error_number = 0;

}  // namespace calc
