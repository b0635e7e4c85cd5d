// The three standard streams. Everything here has static storage: the only memory obtained
// at run time is the two 516-byte blocks of the stream buffers.
#include "streams/standard.h"

#include "streams/handle_device.h"

namespace calc {
namespace {

StreamBuf input_buffer;
StreamBuf output_buffer;
StreamBuf error_buffer;  // no block: each piece goes to handle 2 at once

}  // namespace

InputStream standard_input;
OutputStream standard_output;
OutputStream standard_error;

void standard_streams_setup() {
    streambuf_create(input_buffer, handle_device(0));
    streambuf_create(output_buffer, handle_device(1));
    streambuf_create_on(error_buffer, handle_device(2), nullptr);

    standard_input = InputStream{};
    standard_input.buf = &input_buffer;
    standard_output = OutputStream{};
    standard_output.buf = &output_buffer;
    standard_error = OutputStream{};
    standard_error.buf = &error_buffer;

    standard_input.tie = &standard_output;

    // On a device the user sees each write as it ends; on a file, whole areas are written.
    const Device& out = *output_buffer.device;
    if (out.is_character_device(out.context))
        standard_output.format.flags |= flush_each_write_format;
}

void standard_streams_complete() {}

void standard_streams_end() {
    // Whatever the state of the stream: characters refused earlier are offered again.
    if (!streambuf_flush(output_buffer)) set_flags(standard_output.state, bad_flag);
    // Unread input is dropped; the handle keeps its position.
    input_buffer.get_next = input_buffer.get_end;
}

void stream_buffers_release() {
    streambuf_release(input_buffer);
    streambuf_release(output_buffer);
}

}  // namespace calc
