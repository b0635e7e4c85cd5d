// The three standard streams and their set-up and release.
#pragma once

#include "streams/istream.h"
#include "streams/ostream.h"

namespace calc {

extern InputStream standard_input;    // handle 0, tied to standard_output
extern OutputStream standard_output;  // handle 1, flushed after each write on a character device
extern OutputStream standard_error;   // handle 2, no buffer of its own: written at once

// Start-up: the two stream buffers, the streams, the tie, the flush after each write.
void standard_streams_setup();

// Start-up: completion of the stream objects; changes nothing set up above.
void standard_streams_complete();

// Termination: flush standard output whatever its state; discard unread input.
void standard_streams_end();

// Termination: release both buffers, each writing what it still holds.
void stream_buffers_release();

}  // namespace calc
