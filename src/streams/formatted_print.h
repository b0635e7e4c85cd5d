// The formatted print of the reports.
#pragma once

#include "streams/ostream.h"

namespace calc {

// The formatted print of the reports: literal characters and "%s", which inserts the next
// of the `count` texts unchanged. The whole text is handed to the stream before this returns.
void formatted_print(OutputStream& s, const char* format, const char* const* texts, int count);

}  // namespace calc
