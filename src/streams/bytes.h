// Spans of bytes in memory: copied a word at a time, and searched sixteen bytes at a time
// with SSE2 integer compares. The text-mode scans and the long spans of the reader (white
// space, zeros, digits) pass over whole chunks this way and stop only at the byte where
// something happens. Integer instructions only: no floating-point one is involved.
// Processors without SSE2 get the same answers from a byte loop over each sixteen.
// Dropping a byte value from a span (text input's carriage returns) is drop_byte.h's,
// on the loads, stores and masks here.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace calc {

// The number of bytes before the NUL.
inline std::size_t text_length(const char* text) {
    std::size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

// n bytes between two areas that do not overlap, a word at a time while eight or more are
// left; a few bytes in two overlapping words (or halves, or single bytes).
inline void copy_bytes(char* into, const char* from, std::size_t n) {
    constexpr std::size_t word = sizeof(std::uint64_t);
    constexpr std::size_t half = sizeof(std::uint32_t);
    if (n >= word) {
        std::uint64_t w;
        for (std::size_t i = 0; i + word < n; i += word) {
            std::memcpy(&w, from + i, word);
            std::memcpy(into + i, &w, word);
        }
        std::memcpy(&w, from + n - word, word);
        std::memcpy(into + n - word, &w, word);
    } else if (n >= half) {
        std::uint32_t a;
        std::uint32_t b;
        std::memcpy(&a, from, half);
        std::memcpy(&b, from + n - half, half);
        std::memcpy(into, &a, half);
        std::memcpy(into + n - half, &b, half);
    } else if (n > 0) {
        into[0] = from[0];
        into[n / 2] = from[n / 2];
        into[n - 1] = from[n - 1];
    }
}

namespace byte_class {

#if defined(__SSE2__)
inline __m128i load16(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store16(char* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
// The lower eight bytes of v.
inline void store8(char* p, __m128i v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
}
#endif

// A class of bytes. `matches(v)` (where there is SSE2) sets the bytes of v that are in the
// class to 0xFF, or, for a class that is `inverted`, the bytes that are not; `has(c)` tells
// of one byte.
struct Equal {
    static constexpr bool inverted = false;
    char byte;
#if defined(__SSE2__)
    __m128i matches(__m128i v) const {
        return _mm_cmpeq_epi8(v, _mm_set1_epi8(byte));
    }
#endif
    bool has(char c) const {
        return c == byte;
    }
};

struct EitherOf {
    static constexpr bool inverted = false;
    char a;
    char b;
#if defined(__SSE2__)
    __m128i matches(__m128i v) const {
        return _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(a)),
                            _mm_cmpeq_epi8(v, _mm_set1_epi8(b)));
    }
#endif
    bool has(char c) const {
        return c == a || c == b;
    }
};

// Everything but one byte value.
struct Other {
    static constexpr bool inverted = true;
    char byte;
#if defined(__SSE2__)
    __m128i matches(__m128i v) const {
        return _mm_cmpeq_epi8(v, _mm_set1_epi8(byte));
    }
#endif
    bool has(char c) const {
        return c != byte;
    }
};

// Everything but white space: blank, and tab up to carriage return (9 to 13).
struct NotWhiteSpace {
    static constexpr bool inverted = true;
#if defined(__SSE2__)
    __m128i matches(__m128i v) const {
        // 9..13 is the unsigned range 0..4 once 9 is subtracted.
        __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(9));
        __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(4)), shifted);
        return _mm_or_si128(control, _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
    }
#endif
    bool has(char c) const {
        auto u = static_cast<unsigned char>(c);
        return u != ' ' && (u < 9 || u > 13);
    }
};

// Everything but the decimal digits "0" to "9".
struct NotDigit {
    static constexpr bool inverted = true;
#if defined(__SSE2__)
    __m128i matches(__m128i v) const {
        // "0".."9" is the unsigned range 0..9 once "0" is subtracted.
        __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8('0'));
        return _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(9)), shifted);
    }
#endif
    bool has(char c) const {
        auto u = static_cast<unsigned char>(c);
        return u < '0' || u > '9';
    }
};

#if defined(__SSE2__)
// Bit i set when byte i of v is in the class.
template <typename Class>
inline unsigned members_of(Class cls, __m128i v) {
    auto m = static_cast<unsigned>(_mm_movemask_epi8(cls.matches(v)));
    return Class::inverted ? m ^ 0xFFFFu : m;
}

// Bit i set when byte i of the sixteen at p is in the class.
template <typename Class>
inline unsigned members(Class cls, const char* p) {
    return members_of(cls, load16(p));
}

// True when one of the 32 bytes at p is in the class: both halves tested by one mask.
template <typename Class>
inline bool any_of_32(Class cls, const char* p) {
    __m128i low = cls.matches(load16(p));
    __m128i high = cls.matches(load16(p + 16));
    if constexpr (Class::inverted)
        return _mm_movemask_epi8(_mm_and_si128(low, high)) != 0xFFFF;
    else
        return _mm_movemask_epi8(_mm_or_si128(low, high)) != 0;
}
#else
// Bit i set when byte i of the n (at most 16) bytes at p is in the class.
template <typename Class>
inline unsigned members(Class cls, const char* p, unsigned n = 16) {
    unsigned m = 0;
    for (unsigned i = 0; i < n; ++i) m |= cls.has(p[i]) ? 1u << i : 0u;
    return m;
}

template <typename Class>
inline bool any_of_32(Class cls, const char* p) {
    return (members(cls, p) | members(cls, p + 16)) != 0;
}
#endif

// The index of the first of the n bytes at p that belongs to the class, or n.
template <typename Class>
inline std::size_t first_in(const char* p, std::size_t n, Class cls) {
    const char* end = p + n;
    if (n < 16) {
        const char* q = p;
        while (q < end && !cls.has(*q)) ++q;
        return static_cast<std::size_t>(q - p);
    }
    const char* q = p;
    const char* whole = p + (n & ~std::size_t{31});  // the end of the last full 32 bytes
    while (q != whole && !any_of_32(cls, q)) q += 32;
    for (; end - q >= 16; q += 16) {
        unsigned m = members(cls, q);
        if (m != 0)
            return static_cast<std::size_t>(q - p) + static_cast<std::size_t>(std::countr_zero(m));
    }
    if (q == end) return n;
    // The last few bytes, by one load that ends at the last byte and overlaps bytes
    // already passed; those are shifted out.
    auto left = static_cast<unsigned>(end - q);
    unsigned m = members(cls, end - 16) >> (16 - left);
    return m != 0 ? static_cast<std::size_t>(q - p) + static_cast<std::size_t>(std::countr_zero(m))
                  : n;
}

}  // namespace byte_class

// Copies the 16 bytes at `from` to `into` (one load, one store) and answers which of them
// equal `byte`: bit i for byte i.
inline unsigned copy_16_marking(char* into, const char* from, char byte) {
#if defined(__SSE2__)
    __m128i v = byte_class::load16(from);
    byte_class::store16(into, v);
    return byte_class::members_of(byte_class::Equal{byte}, v);
#else
    std::memcpy(into, from, 16);
    return byte_class::members(byte_class::Equal{byte}, from);
#endif
}

// The same for 8 bytes.
inline unsigned copy_8_marking(char* into, const char* from, char byte) {
#if defined(__SSE2__)
    __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
    byte_class::store8(into, v);
    return byte_class::members_of(byte_class::Equal{byte}, v) & 0xFFu;
#else
    std::memcpy(into, from, 8);
    return byte_class::members(byte_class::Equal{byte}, from, 8);
#endif
}

// The index of the first byte equal to a or b, or n.
inline std::size_t find_either_byte(const char* p, std::size_t n, char a, char b) {
    return byte_class::first_in(p, n, byte_class::EitherOf{a, b});
}

// How many of the n bytes at p, from the first on, equal `byte`.
inline std::size_t span_of_byte(const char* p, std::size_t n, char byte) {
    return byte_class::first_in(p, n, byte_class::Other{byte});
}

// How many of the n bytes at p, from the first on, are decimal digits.
inline std::size_t digit_span(const char* p, std::size_t n) {
    return byte_class::first_in(p, n, byte_class::NotDigit{});
}

// How many of the n bytes at p, from the first on, are white space.
inline std::size_t white_space_span(const char* p, std::size_t n) {
    return byte_class::first_in(p, n, byte_class::NotWhiteSpace{});
}

}  // namespace calc
