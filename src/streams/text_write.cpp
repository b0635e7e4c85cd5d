// The writing side of text mode: every line feed goes out as carriage return and line
// feed. The bytes pass through a small translation area that is handed to the device
// whenever it fills, so that a write of any length needs no more room than that.
#include "streams/text_write.h"

#include <bit>
#include <cstddef>

#include "streams/bytes.h"
#include "x87/extended.h"

namespace calc {
namespace {

constexpr std::size_t translation_size = 128;

// Of the first `taken` bytes of a translated chunk, how many complete a source byte. A
// carriage return standing right before a line feed is the one put there for it, and
// completes nothing on its own.
std::size_t source_bytes_in(const char* chunk, std::size_t length, std::size_t taken) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < taken; ++i) {
        bool inserted = chunk[i] == '\r' && i + 1 < length && chunk[i + 1] == '\n';
        if (!inserted) ++count;
    }
    return count;
}

struct Translation {
    // One byte over the nominal size: a line feed met at the 127th byte brings two.
    char area[translation_size + 1];
    std::size_t used = 0;
    std::size_t done = 0;  // source bytes whose translation the device has taken

    // Hands the area to the device in one request. `through` is the count of source bytes
    // the area completes; false (with `done` final) when the device took less.
    bool drain(const Device& device, std::size_t through) {
        // A floating-point fault still pending from the computation must end the run
        // before its result, or anything after it, reaches the device.
        unit::wait();
        long wrote = device.write(device.context, area, used);
        std::size_t taken = wrote > 0 ? static_cast<std::size_t>(wrote) : 0;
        if (taken < used) {
            done += source_bytes_in(area, used, taken);
            return false;
        }
        done = through;
        used = 0;
        return true;
    }
};

}  // namespace

std::size_t text_write(const Device& device, const char* bytes, std::size_t n) {
    Translation t;
    std::size_t i = 0;
    while (i < n) {
        // Sixteen or eight bytes at once when there are as many and the area has room:
        // those before the first line feed translate to themselves (the rest of the chunk
        // is overwritten later). The area cannot pass its nominal size before the line
        // feed, so it drains at the same byte as it would byte by byte.
        std::size_t left = n - i;
        std::size_t room = translation_size - t.used;
        unsigned feeds = 0;
        std::size_t chunk = 0;
        if (left >= 16 && room >= 16) {
            chunk = 16;
            feeds = copy_16_marking(t.area + t.used, bytes + i, '\n');
        } else if (left >= 8 && room >= 8) {
            chunk = 8;
            feeds = copy_8_marking(t.area + t.used, bytes + i, '\n');
        }
        if (chunk != 0 && feeds == 0) {
            t.used += chunk;
            i += chunk;
        } else if (chunk != 0) {
            auto before = static_cast<std::size_t>(std::countr_zero(feeds));
            t.used += before;
            i += before + 1;
            t.area[t.used++] = '\r';
            t.area[t.used++] = '\n';
        } else {
            if (bytes[i] == '\n') t.area[t.used++] = '\r';
            t.area[t.used++] = bytes[i++];
        }
        if (t.used >= translation_size && !t.drain(device, i)) return t.done;
    }
    if (t.used > 0) t.drain(device, n);
    return t.done;
}

}  // namespace calc
