// The reading side of handle 0's text mode: carriage returns are dropped and byte 26 ends
// the input for the rest of the run.
#include "streams/text_read.h"

#include "streams/bytes.h"
#include "streams/drop_byte.h"

namespace calc {
namespace {

constexpr char carriage_return = 13;
constexpr char end_of_text = 26;

long device_read(const Device& device, char* into, std::size_t n) {
    long got = device.read(device.context, into, n);
    return got < 0 ? -1 : got;
}

// The part of translate from the first carriage return or byte 26 on, at i.
[[gnu::noinline]] std::size_t translate_from(const Device& device, TextInput& input, char* into,
                                             std::size_t received, std::size_t i) {
    std::size_t kept = i;
    // The kernel takes chunks of 32 up to the one that holds byte 26, and all of them when
    // none does, short of a carriage return in the last byte received (it needs one more
    // read); what it leaves goes byte by byte.
    std::size_t chunked = received - (into[received - 1] == carriage_return ? 1 : 0);
    Dropped packed =
        drop_byte_by_chunks(into + i, into + kept, chunked - i, carriage_return, end_of_text);
    i += packed.scanned;
    kept += packed.kept;
    for (; i < received; ++i) {
        char byte = into[i];
        if (byte == end_of_text) {
            // Hand the bytes from here on back to the handle, so a file is left positioned
            // at the byte that ended the input.
            device.seek(device.context, -static_cast<long>(received - i));
            input.end_mark = true;
            return kept;
        }
        if (byte != carriage_return) {
            into[kept++] = byte;
        } else if (i + 1 == received) {
            // The line feed of a split pair is still with the operating system: one more
            // byte takes the dropped byte's place, whatever it is. Since the carriage
            // return was dropped, it fits within the n bytes asked for.
            char next;
            if (device_read(device, &next, 1) == 1) into[kept++] = next;
        }
    }
    return kept;
}

// Drops carriage returns and stops at byte 26 in the `received` bytes at `into`, keeping
// the rest in place. Answers the number kept. A clean block, the common case, costs the
// scan alone: the rest is out of line.
[[gnu::always_inline]] inline std::size_t translate(const Device& device, TextInput& input,
                                                    char* into, std::size_t received) {
    std::size_t i = find_either_byte(into, received, carriage_return, end_of_text);
    if (i == received) return received;
    return translate_from(device, input, into, received, i);
}

}  // namespace

long text_read(const Device& device, TextInput& input, char* into, std::size_t n) {
    if (input.end_mark) return 0;
    for (;;) {
        long received = device_read(device, into, n);
        if (received <= 0) return received;
        std::size_t kept = translate(device, input, into, static_cast<std::size_t>(received));
        // Nothing kept: only carriage returns came, unless byte 26 ended the input.
        if (kept > 0 || input.end_mark) return static_cast<long>(kept);
    }
}

long text_read_past_white_space(const Device& device, TextInput& input, char* into, std::size_t n,
                                std::size_t& start) {
    start = 0;
    if (input.end_mark) return 0;
    for (;;) {
        long got = device_read(device, into, n);
        if (got <= 0) return got;
        const auto received = static_cast<std::size_t>(got);
        // Carriage returns are white space, so the translation of a run of white space is
        // white space again, which the reader would only pass over: the run is not
        // translated. Byte 26 is not white space and ends the run.
        const std::size_t run = white_space_span(into, received);
        if (run < received) {
            start = run;
            return static_cast<long>(translate(device, input, into + run, received - run));
        }
        // The whole request is white space. A carriage return at its end still fetches
        // the byte that takes its place, which is delivered whatever it is.
        char next;
        if (into[received - 1] == carriage_return && device_read(device, &next, 1) == 1 &&
            white_space_span(&next, 1) == 0) {
            into[0] = next;
            return 1;
        }
    }
}

}  // namespace calc
