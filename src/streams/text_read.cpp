// The reading side of handle 0's text mode: carriage returns are dropped and byte 26 ends
// the input for the rest of the run.
#include "streams/text_read.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "streams/bytes.h"

namespace calc {
namespace {

constexpr char carriage_return = 13;
constexpr char end_of_text = 26;

long device_read(TextInput& input, char* into, std::size_t n) {
    long got = input.device->read(input.device->context, into, n);
    return got < 0 ? -1 : got;
}

// Moves the 32 bytes at `from` down to `to` (to <= from) without their carriage returns,
// and answers how many were kept; -1, with nothing moved, when byte 26 is among them.
// Blank lines with console line ends, carriage return and line feed in turn, keep every
// other byte and are packed in a few instructions; any other mix goes byte by byte.
int drop_carriage_returns(const char* from, char* to) {
#if defined(__SSE2__)
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
    __m128i text_end = _mm_set1_epi8(end_of_text);
    __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(low, text_end), _mm_cmpeq_epi8(high, text_end));
    if (_mm_movemask_epi8(ends) != 0) return -1;
    __m128i cr = _mm_set1_epi8(carriage_return);
    auto returns = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, cr))) |
                   static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, cr))) << 16;
    auto* out = reinterpret_cast<__m128i*>(to);
    if (returns == 0) {
        _mm_storeu_si128(out, low);
        _mm_storeu_si128(out + 1, high);
        return 32;
    }
    if (returns == 0x55555555u) {  // at the even bytes: the odd ones stay
        _mm_storeu_si128(out, _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8)));
        return 16;
    }
    if (returns == 0xAAAAAAAAu) {  // at the odd bytes: the even ones stay
        __m128i even = _mm_set1_epi16(0x00FF);
        _mm_storeu_si128(out,
                         _mm_packus_epi16(_mm_and_si128(low, even), _mm_and_si128(high, even)));
        return 16;
    }
#else
    // Without SSE2 the same answers come from the byte loop alone.
    if (find_either_byte(from, 32, end_of_text, end_of_text) != 32) return -1;
#endif
    int count = 0;
    for (int i = 0; i < 32; ++i) {
        to[count] = from[i];
        count += from[i] != carriage_return;
    }
    return count;
}

// Drops carriage returns and stops at byte 26 in the `received` bytes at `into`, keeping
// the rest in place. Answers the number kept.
std::size_t translate(TextInput& input, char* into, std::size_t received) {
    std::size_t i = find_either_byte(into, received, carriage_return, end_of_text);
    if (i == received) return received;  // a clean block stays as it is
    std::size_t kept = i;
    // Chunks of 32 while they hold no byte 26, short of a carriage return in the last byte
    // received (it needs one more read); the rest byte by byte.
    std::size_t chunked = received - (into[received - 1] == carriage_return ? 1 : 0);
    for (; chunked - i >= 32; i += 32) {
        int moved = drop_carriage_returns(into + i, into + kept);
        if (moved < 0) break;
        kept += static_cast<std::size_t>(moved);
    }
    for (; i < received; ++i) {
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
