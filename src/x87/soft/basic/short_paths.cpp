// The short paths of the basic operations (see short_paths.h), in one file compiled for
// speed; each hands what it does not take to its general operation.
#include <bit>
#include <cstdint>

#include "x87/soft/basic/short_paths.h"

namespace calc::soft {

// A normal double first: its sign beside the field rebiased, the integer bit made explicit.
Extended load_double(double d) {
    auto bits = std::bit_cast<std::uint64_t>(d);
    auto top = static_cast<unsigned>(bits >> 52);  // the sign and the exponent field
    unsigned field = top & 0x7FF;
    if (field - 1 < 0x7FEu) {
        return Extended::from_parts(
            static_cast<std::uint16_t>((top & 0x800) << 4 | (field + 16383 - 1023)),
            bits << 11 | std::uint64_t{1} << 63);
    }
    return Extended(d);
}

namespace {

// The zero cases of the addition, out of the short path's way: a zero beside a normal value
// is that value; two zeros under round to nearest are negative only where both are.
[[gnu::noinline]] Extended add_zeros_or_general(Extended a, Extended b) {
    if (is_normal(a)) {
        if (is_zero(b)) return a;
    } else if (is_zero(a)) {
        if (is_normal(b)) return b;
        if (is_zero(b) && fast::to_nearest())
            return Extended::from_parts(
                static_cast<std::uint16_t>(a.sign_exponent & b.sign_exponent & 0x8000), 0);
    }
    return add_general(a, b);
}

// a + b for normal operands under round to nearest with the precision exception masked,
// |a| the larger (fa and fb the exponent fields), in the common case: the exponents within
// 63. Only 64-bit steps on the
// operands' fields, so that few registers are live: b's significand aligned to a's is
// `high` beside a's 64 bits and `low` below them, none lost, and the sum is exactly `top`
// and `below`, normalized by a carry or a cancellation without losing a bit, then rounded
// once. False for the other sums (and where the result would not be normal).
inline bool ordered_near_sum(std::uint64_t sa, unsigned xa, unsigned fa, std::uint64_t sb,
                             unsigned xb, unsigned fb, Extended& result) {
    unsigned d = fa - fb;
    if (d > 63) return false;
    std::uint64_t high = sb >> d;
    std::uint64_t low = (sb << 1) << (63 - d);  // sb << (64 - d), and 0 for d = 0
    std::uint64_t top;
    std::uint64_t below;
    if (((xa ^ xb) & 0x8000) == 0) {
        top = sa + high;
        below = low;
        if (top < high) {
            // A carry: one place up. The bit shifted out of `below` is zero (low ends in
            // 64 - d zeros, or is zero), so nothing is lost.
            if (fa == 0x7FFE) return false;  // overflow
            below = top << 63 | below >> 1;
            top = std::uint64_t{1} << 63 | top >> 1;
            ++fa;
        }
    } else {
        top = sa - high - (low != 0 ? 1 : 0);
        below = 0 - low;
        if ((top >> 63) == 0) {
            // The top bits cancelled: the difference shifted up until its top bit is set,
            // exact as the bits came in. Fewer than 64 of them left, or a result that
            // would not be normal, take the general path.
            if (top == 0) return false;
            unsigned shift = static_cast<unsigned>(__builtin_clzll(top));
            if (fa <= shift) return false;
            top = top << shift | below >> (64 - shift);
            below <<= shift;
            fa -= shift;
        }
    }
    // Inexact where any bit lies below; up past the half, or on it with top odd.
    if (below != 0) {
        if ((below >> 63) != 0 && ((below << 1) != 0 || (top & 1) != 0) && ++top == 0) {
            if (fa == 0x7FFE) return false;  // overflow
            top = std::uint64_t{1} << 63;
            ++fa;
        }
        fast::inexact();
    }
    result = Extended::from_parts(static_cast<std::uint16_t>((xa & 0x8000) | fa), top);
    return true;
}

// The same with either operand the larger, each order its own copy so that nothing moves
// between registers.
inline bool near_sum(std::uint64_t sa, unsigned xa, unsigned fa, std::uint64_t sb,
                     unsigned xb, unsigned fb, Extended& result) {
    if (fa > fb || (fa == fb && sa >= sb))
        return ordered_near_sum(sa, xa, fa, sb, xb, fb, result);
    return ordered_near_sum(sb, xb, fb, sa, xa, fa, result);
}

// The rest of the addition: the zeros, then fast::sum, then the general one.
[[gnu::noinline]] Extended other_sum(Extended a, Extended b) {
    Extended r;
    if (is_normal(a) && is_normal(b) && fast::precision_masked() && fast::sum(a, b, r)) return r;
    return add_zeros_or_general(a, b);
}

}  // namespace

// Not inlined into the subtraction, which reaches it by a jump. (The far sums under the
// directed roundings go on to fast::sum.)
[[gnu::noinline]] Extended add(Extended a, Extended b) {
    unsigned fa = field_of(a);
    unsigned fb = field_of(b);
    Extended r;
    if (fast::both_normal(a, b) && fast::to_nearest() &&
        near_sum(a.significand, a.sign_exponent, fa, b.significand, b.sign_exponent, fb, r))
        return r;
    return other_sum(a, b);
}

// a - b is a + (-b) for every b but a NaN, which keeps its sign: every b whose exponent
// field is not all ones goes to the addition.
Extended subtract(Extended a, Extended b) {
    if (field_of(b) != 0x7FFF) return add(a, -b);
    return subtract_general(a, b);
}

namespace {

// Zero times a normal value: the zero, its sign the product's; the rest the general one.
[[gnu::noinline]] Extended other_product(Extended a, Extended b) {
    if ((is_zero(a) && is_normal(b)) || (is_normal(a) && is_zero(b)))
        return Extended::from_parts(
            static_cast<std::uint16_t>((a.sign_exponent ^ b.sign_exponent) & 0x8000), 0);
    return multiply_general(a, b);
}

}  // namespace

// Normal operands under round to nearest (see fast::product), in 64-bit halves: the
// product's top bit is bit 127 or 126, its high half kept and the low half rounded.
Extended multiply(Extended a, Extended b) {
    if (fast::both_normal(a, b) && fast::to_nearest()) {
        u128 p = u128{a.significand} * b.significand;
        auto top = static_cast<std::uint64_t>(p >> 64);
        auto below = static_cast<std::uint64_t>(p);
        int biased = static_cast<int>(field_of(a) + field_of(b)) - 0x3FFE;
        if ((top >> 63) == 0) {
            top = top << 1 | below >> 63;
            below <<= 1;
            --biased;
        }
        bool inexact = below != 0;
        // Up past the half, or on it with top odd.
        if (inexact && (below >> 63) != 0 && ((below << 1) != 0 || (top & 1) != 0) &&
            ++top == 0) {
            top = std::uint64_t{1} << 63;
            ++biased;
        }
        if (static_cast<unsigned>(biased - 1) < 0x7FFEu) {
            if (inexact) fast::inexact();
            return Extended::from_parts(
                static_cast<std::uint16_t>(((a.sign_exponent ^ b.sign_exponent) & 0x8000) |
                                           biased),
                top);
        }
    }
    return other_product(a, b);
}

Extended divide(Extended a, Extended b) {
    Extended r;
    if (fast::both_normal(a, b) && fast::to_nearest() && fast::quotient(a, b, r))
        return r;
    return divide_general(a, b);
}

// Normal and zero operands are ordered by their bits alone, and raise nothing; each case
// tests only what it needs.
unit::Order compare(Extended a, Extended b, bool signalling) {
    bool na = (a.sign_exponent & 0x8000) != 0;
    if (fast::both_normal(a, b)) {
        if (((a.sign_exponent ^ b.sign_exponent) & 0x8000) != 0)
            return na ? unit::Order::less : unit::Order::greater;
        // The same sign: the fields, then the significands.
        bool magnitude_below;
        if (a.sign_exponent != b.sign_exponent) {
            magnitude_below = a.sign_exponent < b.sign_exponent;
        } else if (a.significand != b.significand) {
            magnitude_below = a.significand < b.significand;
        } else {
            return unit::Order::equal;
        }
        return magnitude_below != na ? unit::Order::less : unit::Order::greater;
    }
    if (is_normal(a)) {
        // A normal value against a zero: ordered by its sign.
        if (is_zero(b)) return na ? unit::Order::less : unit::Order::greater;
    } else if (is_zero(a)) {
        if (is_zero(b)) return unit::Order::equal;
        if (is_normal(b))
            return (b.sign_exponent & 0x8000) != 0 ? unit::Order::greater : unit::Order::less;
    }
    return compare_general(a, b, signalling);
}

double round_to_double(Extended x) {
    unsigned field = field_of(x);
    if (field - 0x3C01u < 0x43FEu - 0x3C01u + 1 && (x.significand >> 63) != 0 &&
        fast::to_nearest()) {
        std::uint64_t kept = x.significand >> 11;
        std::uint64_t below = x.significand & 0x7FF;
        // Up past the half, or on it with kept odd.
        if ((below & 0x400) != 0 && ((below & 0x3FF) != 0 || (kept & 1) != 0)) ++kept;
        // A carry out of the 53 bits leaves kept = 2^53, which moves into the exponent.
        std::uint64_t bits = (std::uint64_t{field - 0x3C01u} << 52) + kept;
        if ((bits >> 52) < 0x7FF) {
            if (below != 0) fast::inexact();
            if ((x.sign_exponent & 0x8000) != 0) bits |= std::uint64_t{1} << 63;
            return std::bit_cast<double>(bits);
        }
    }
    return round_to_double_general(x);
}

Extended truncate(Extended x) {
    unsigned field = field_of(x);
    if (field - 1 >= 0x7FFE || (x.significand >> 63) == 0 || !fast::precision_masked())
        return truncate_general(x);
    if (field >= 0x3FFF + 63) return x;  // no fraction bits
    std::uint16_t sign = x.sign_exponent & 0x8000;
    if (field < 0x3FFF) {
        fast::inexact();
        return Extended::from_parts(sign, 0);
    }
    std::uint64_t fraction = ~std::uint64_t{0} >> (field - 0x3FFF + 1);
    if ((x.significand & fraction) != 0) fast::inexact();
    return Extended::from_parts(x.sign_exponent, x.significand & ~fraction);
}

std::int32_t truncate_to_int(Extended x) {
    unsigned field = field_of(x);
    if (field - 1 < 0x3FFE + 31 && (x.significand >> 63) != 0 && fast::precision_masked()) {
        bool exact;
        std::uint64_t magnitude;
        if (field < 0x3FFF) {
            magnitude = 0;
            exact = false;
        } else {
            unsigned e = field - 0x3FFF;  // 0 to 30
            magnitude = x.significand >> (63 - e);
            exact = (x.significand << (e + 1)) == 0;
        }
        if (!exact) fast::inexact();
        auto n = static_cast<std::int32_t>(magnitude);
        return (x.sign_exponent & 0x8000) != 0 ? -n : n;
    }
    if (is_zero(x)) return 0;  // either sign, exact
    return truncate_to_int_general(x);
}

Extended scale(Extended x, Extended n) {
    unsigned fx = field_of(x);
    unsigned fn = field_of(n);
    if (is_normal(x) && is_normal(n) && fn < 0x3FFF + 14) {
        int power = fn < 0x3FFF ? 0 : static_cast<int>(n.significand >> (63 - (fn - 0x3FFF)));
        if ((n.sign_exponent & 0x8000) != 0) power = -power;
        int biased = static_cast<int>(fx) + power;
        if (biased >= 1 && biased <= 0x7FFE) {
            return Extended::from_parts(
                static_cast<std::uint16_t>((x.sign_exponent & 0x8000) | biased), x.significand);
        }
    }
    return scale_general(x, n);
}

}  // namespace calc::soft
