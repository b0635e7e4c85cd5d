// The reading side of handle 0's text mode: carriage returns are dropped and byte 26 ends
// the input for the rest of the run.
#include "streams/text_mode.h"

#include <cstdint>
#include <cstring>

namespace calc {
namespace {

constexpr char carriage_return = 13;
constexpr char end_of_text = 26;

long device_read(TextInput& input, char* into, std::size_t n) {
    long got = input.device->read(input.device->context, into, n);
    return got < 0 ? -1 : got;
}

// True when one of the eight bytes of the word equals `byte`.
bool has_byte(std::uint64_t word, char byte) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    std::uint64_t x = word ^ (ones * static_cast<unsigned char>(byte));
    return ((x - ones) & ~x & highs) != 0;
}

// The index of the first carriage return or byte 26 among the n bytes, or n when there is
// none. Whole words are passed over while they hold neither.
std::size_t first_special(const char* bytes, std::size_t n) {
    std::size_t i = 0;
    for (; n - i >= sizeof(std::uint64_t); i += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        if (has_byte(word, carriage_return) || has_byte(word, end_of_text)) break;
    }
    while (i < n && bytes[i] != carriage_return && bytes[i] != end_of_text) ++i;
    return i;
}

// Drops carriage returns and stops at byte 26 in the `received` bytes at `into`, keeping
// the rest in place. Answers the number kept.
std::size_t translate(TextInput& input, char* into, std::size_t received) {
    std::size_t first = first_special(into, received);
    if (first == received) return received;  // a clean block stays as it is
    std::size_t kept = first;
    for (std::size_t i = first; i < received; ++i) {
        char byte = into[i];
        if (byte == end_of_text) {
            // Hand the bytes from here on back to the handle, so a file is left positioned
            // at the byte that ended the input.
            input.device->seek(input.device->context, -static_cast<long>(received - i));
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
            if (device_read(input, &next, 1) == 1) into[kept++] = next;
        }
    }
    return kept;
}

}  // namespace

long text_read(TextInput& input, char* into, std::size_t n) {
    if (input.end_mark) return 0;
    for (;;) {
        long received = device_read(input, into, n);
        if (received <= 0) return received;
        std::size_t kept = translate(input, into, static_cast<std::size_t>(received));
        // Nothing kept: only carriage returns came, unless byte 26 ended the input.
        if (kept > 0 || input.end_mark) return static_cast<long>(kept);
    }
}

}  // namespace calc
