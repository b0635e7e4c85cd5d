// Dropping one byte value from a span in place, 32 bytes at a time, in three versions:
//
//  - x86-64 processors with SSSE3 (nearly all of them, told at run time): a chunk with the
//    byte in any arrangement is packed by byte shuffles, eight bytes at a time, the order
//    of the kept bytes looked up from the bitmask of the dropped ones;
//  - x86-64 processors with SSE2 only: chunks without the byte, and chunks where it stands
//    at every other position (blank lines with console line ends), in a few instructions,
//    any other mix byte by byte;
//  - every other processor: byte by byte.
//
// All three give the same bytes; integer instructions only.
#include "streams/drop_byte.h"

#include <cstdint>

#if defined(__SSE2__)
#include <cpuid.h>
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

#include "streams/bytes.h"

namespace calc {
namespace {

constexpr std::size_t chunk = 32;

// The kept bytes of one chunk, byte by byte; answers their count. Each byte is stored, and
// the output moves on only past a byte kept, so the loop has no branch on the bytes' values.
std::size_t keep_bytewise(const char* from, char* to, char dropped) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < chunk; ++i) {
        to[count] = from[i];
        count += from[i] != dropped;
    }
    return count;
}

#if defined(__SSE2__)

using byte_class::load16;
using byte_class::store16;
using byte_class::store8;

// The chunks SSE2 packs on its own: none of the byte (all 32 stay), or the byte at every
// even or every odd position (the other 16 stay, packed from 16-bit lanes). False, with
// nothing stored, for any other mix.
inline bool pack_plain_chunk(__m128i low, __m128i high, std::uint32_t marks, char*& out) {
    if (marks == 0) {
        store16(out, low);
        store16(out + 16, high);
        out += 32;
        return true;
    }
    if (marks == 0x55555555u) {  // at the even bytes: the odd ones stay
        store16(out, _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8)));
        out += 16;
        return true;
    }
    if (marks == 0xAAAAAAAAu) {  // at the odd bytes: the even ones stay
        const __m128i even = _mm_set1_epi16(0x00FF);
        store16(out, _mm_packus_epi16(_mm_and_si128(low, even), _mm_and_si128(high, even)));
        out += 16;
        return true;
    }
    return false;
}

// For each bitmask of dropped bytes among eight: the positions of the kept ones in order,
// one per byte from the lowest (the bytes after them are don't-cares), and their count.
struct EightByteOrder {
    std::uint64_t order[256];
    std::uint8_t kept[256];
};

constexpr EightByteOrder make_eight_byte_order() {
    EightByteOrder table{};
    for (unsigned marks = 0; marks < 256; ++marks) {
        std::uint64_t order = 0;
        unsigned kept = 0;
        for (unsigned i = 0; i < 8; ++i) {
            if ((marks >> i) & 1u) continue;
            order |= static_cast<std::uint64_t>(i) << (8 * kept);
            ++kept;
        }
        table.order[marks] = order;
        table.kept[marks] = static_cast<std::uint8_t>(kept);
    }
    return table;
}

alignas(64) constexpr EightByteOrder eight_byte_order = make_eight_byte_order();

// Positions 8 to 15 for the upper eight bytes.
constexpr std::uint64_t upper_half = 0x0808080808080808u;

// Stores the bytes of v not marked in `marks` (bit i for byte i) at out, in order, and
// answers the end of them. Eight bytes go out per half whatever is kept; the next half
// (or chunk) overwrites the surplus.
__attribute__((target("ssse3"))) inline char* pack_16(__m128i v, unsigned marks, char* out) {
    const unsigned low = marks & 0xFFu;
    const unsigned high = marks >> 8;
    const __m128i order =
        _mm_set_epi64x(static_cast<long long>(eight_byte_order.order[high] + upper_half),
                       static_cast<long long>(eight_byte_order.order[low]));
    const __m128i packed = _mm_shuffle_epi8(v, order);
    store8(out, packed);
    out += eight_byte_order.kept[low];
    store8(out, _mm_unpackhi_epi64(packed, packed));
    return out + eight_byte_order.kept[high];
}

// The vector versions' chunk loop: whole chunks up to the first that holds the stop byte,
// those of a plain mix packed by pack_plain_chunk and the rest by `pack_mixed`, which is
// handed the chunk (at `from` and in two halves, with the dropped bytes' marks) and answers
// the end of what it stored. Every stored byte lands at or below the chunk being read, both
// of whose halves are already loaded, and never past its end: the bytes still to be read
// are never touched. Always inlined, so that each version's packing is compiled into it.
template <typename PackMixed>
[[gnu::always_inline]] inline Dropped drop_chunks(const char* from, char* to, std::size_t n,
                                                  char dropped, char stop, PackMixed pack_mixed) {
    const byte_class::Equal drop{dropped};
    const byte_class::Equal stop_here{stop};
    char* out = to;
    std::size_t i = 0;
    for (; n - i >= chunk; i += chunk) {
        if (byte_class::any_of_32(stop_here, from + i)) break;
        const __m128i low = load16(from + i);
        const __m128i high = load16(from + i + 16);
        const unsigned low_marks = byte_class::members_of(drop, low);
        const unsigned high_marks = byte_class::members_of(drop, high);
        if (pack_plain_chunk(low, high, low_marks | high_marks << 16, out)) continue;
        out = pack_mixed(from + i, low, high, low_marks, high_marks, out);
    }
    return {i, static_cast<std::size_t>(out - to)};
}

// Any mix by SSSE3's byte shuffles, each half on its own.
struct ByShuffles {
    __attribute__((target("ssse3"))) char* operator()(const char*, __m128i low, __m128i high,
                                                      unsigned low_marks, unsigned high_marks,
                                                      char* out) const {
        return pack_16(high, high_marks, pack_16(low, low_marks, out));
    }
};

// Any mix byte by byte.
struct Bytewise {
    char dropped;
    char* operator()(const char* from, __m128i, __m128i, unsigned, unsigned, char* out) const {
        return out + keep_bytewise(from, out, dropped);
    }
};

__attribute__((target("ssse3"))) Dropped drop_by_shuffles(const char* from, char* to, std::size_t n,
                                                          char dropped, char stop) {
    return drop_chunks(from, to, n, dropped, stop, ByShuffles{});
}

Dropped drop_by_sse2(const char* from, char* to, std::size_t n, char dropped, char stop) {
    return drop_chunks(from, to, n, dropped, stop, Bytewise{dropped});
}

#endif

Dropped drop_bytewise(const char* from, char* to, std::size_t n, char dropped, char stop) {
    std::size_t kept = 0;
    std::size_t i = 0;
    for (; n - i >= chunk; i += chunk) {
        if (byte_class::any_of_32(byte_class::Equal{stop}, from + i)) break;
        kept += keep_bytewise(from + i, to + kept, dropped);
    }
    return {i, kept};
}

using Version = Dropped (*)(const char* from, char* to, std::size_t n, char dropped, char stop);

// Whole chunks, then the last few bytes as one more chunk, padded with the dropped byte
// (which drops out again) in a chunk of its own on the stack.
Dropped drop_all(Version version, const char* from, char* to, std::size_t n, char dropped,
                 char stop) {
    Dropped done = version(from, to, n, dropped, stop);
    const std::size_t left = n - done.scanned;
    if (left == 0 || left >= chunk) return done;
    char last[chunk];
    char packed[chunk];
    for (std::size_t i = 0; i < chunk; ++i) last[i] = i < left ? from[done.scanned + i] : dropped;
    Dropped tail = version(last, packed, chunk, dropped, stop);
    if (tail.scanned == 0) return done;
    for (std::size_t i = 0; i < tail.kept; ++i) to[done.kept + i] = packed[i];
    return {n, done.kept + tail.kept};
}

}  // namespace

#if defined(__SSE2__)
// Asked of the processor once: whether it has SSSE3's byte shuffle.
bool drop_byte_versions::shuffles_supported() {
    static int known = -1;
    if (known < 0) {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        known = __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_SSSE3) != 0;
    }
    return known != 0;
}

[[gnu::noinline]] Dropped drop_byte_versions::sse2(const char* from, char* to, std::size_t n,
                                                   char dropped, char stop) {
    return drop_all(drop_by_sse2, from, to, n, dropped, stop);
}

[[gnu::noinline]] Dropped drop_byte_versions::shuffles(const char* from, char* to, std::size_t n,
                                                       char dropped, char stop) {
    return drop_all(drop_by_shuffles, from, to, n, dropped, stop);
}
#endif

[[gnu::noinline]] Dropped drop_byte_versions::bytewise(const char* from, char* to, std::size_t n,
                                                       char dropped, char stop) {
    return drop_all(drop_bytewise, from, to, n, dropped, stop);
}

// Each version is called, not copied in here: the program carries one copy of each.
Dropped drop_byte_by_chunks(const char* from, char* to, std::size_t n, char dropped, char stop) {
#if defined(__SSE2__)
    if (drop_byte_versions::shuffles_supported())
        return drop_byte_versions::shuffles(from, to, n, dropped, stop);
    return drop_byte_versions::sse2(from, to, n, dropped, stop);
#else
    return drop_byte_versions::bytewise(from, to, n, dropped, stop);
#endif
}

}  // namespace calc
