// The number reader's digit fold: for each digit, d = d x 10 + digit, the product rounded,
// then the sum.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "x87/soft/basic/general.h"
#include "x87/soft/basic/short_paths.h"

namespace calc::soft {
namespace {

// The two operations one after the other: every operand, rounding and trap mask.
[[gnu::noinline]] Extended composed(Extended d, std::int32_t digit) {
    return add(multiply(d, Extended(10.0)), Extended(digit));
}

// The sum of a product and a digit 1 to 9 that lies near it, or is subtracted from it:
// the basic operation's short path, else its general one.
[[gnu::noinline]] Extended near_sum(Extended product, std::int32_t digit) {
    Extended digit_x(digit);
    Extended r;
    if (fast::sum(product, digit_x, r)) return r;
    return add_general(product, digit_x);
}

// Under round to nearest with the precision exception masked, a normal d's product with ten
// is rounded here at once (fast::times_ten). From d >= 2^65 on (every digit after about the
// twentieth), a digit of at most 9 lies below half the product's last place (at least 2^4),
// so a positive product is the sum as well, inexact unless the digit is 0.
Extended times_ten_plus(Extended d, std::int32_t digit) {
    if (!fast::to_nearest() || static_cast<std::uint32_t>(digit) > 9) return composed(d, digit);
    if (!is_normal(d)) {
        if (!is_zero(d)) return composed(d, digit);
        // A zero times ten is that zero; plus a digit: the digit, or +0 (nearest).
        return Extended(digit);
    }
    fast::TimesTen t = fast::times_ten(d.significand);
    unsigned biased = field_of(d) + t.places;
    if (biased > 0x7FFE) return composed(d, digit);  // the product overflows
    std::uint16_t sign = d.sign_exponent & 0x8000;
    Extended product = Extended::from_parts(static_cast<std::uint16_t>(sign | biased), t.kept);
    if (t.inexact) fast::inexact();
    if (digit == 0) return product;  // plus +0: the product itself, exactly
    if (sign == 0 && field_of(d) >= 0x3FFF + 65) {
        fast::inexact();
        return product;
    }
    return near_sum(product, digit);
}

// One digit's multiplication by ten for a positive normal digit value of at least 2^65,
// under round to nearest with the precision exception masked; there the digit itself only
// makes the sum inexact (see above). The product of a significand s in [2^63, 2^64) with
// ten is s + s/4 places up by 3, or, where s + s/4 reaches 2^64, by 4 with one more bit
// below the kept 64: its rounding takes a few integer instructions and no multiplication.
// `extra` counts the steps that go up by 4; `lost` gathers the dropped bits when
// `track_lost`.
template <bool track_lost>
[[gnu::always_inline]] inline void times_ten_step(std::uint64_t& s, unsigned& extra,
                                                  std::uint64_t& lost) {
    std::uint64_t quarters = s & 3;  // s/4's fraction, in quarters
    std::uint64_t sum;
    if (!__builtin_add_overflow(s, s >> 2, &sum)) [[likely]] {
        // s x 1.25 = sum + quarters/4, below 2^64: nearest-even on the quarters.
        if (track_lost) lost |= quarters;
        s = sum + ((quarters + (sum & 1) + 1) >> 2);
        if (s == 0) [[unlikely]] {  // all ones rounded up: 2^64
            s = std::uint64_t{1} << 63;
            ++extra;
        }
    } else {
        // s x 1.25 = 2^64 + sum + quarters/4: halved, with three bits in eighths below; at
        // most 0.625 x 2^65, so the rounding carries no further.
        std::uint64_t eighths = (sum & 1) << 2 | quarters;
        if (track_lost) lost |= eighths;
        s = std::uint64_t{1} << 63 | sum >> 1;
        s += (eighths + (s & 1) + 3) >> 3;
        ++extra;
    }
}

// `steps` such steps, the exponent kept within the largest normal one by the caller. Where
// a digit other than 0 is among them the result is inexact anyway; else the dropped bits
// decide.
Extended times_ten_steps(Extended d, const char* digits, std::size_t steps) {
    std::uint64_t s = d.significand;
    unsigned extra = 0;
    std::uint64_t lost = 0;
    unsigned char other = 0;  // not 0 once a digit other than 0 is seen
    for (std::size_t i = 0; i < steps; ++i) other |= static_cast<unsigned char>(digits[i] ^ '0');
    if (other != 0) {
        lost = 1;
        for (std::size_t k = steps; k != 0; --k) times_ten_step<false>(s, extra, lost);
    } else {
        for (std::size_t k = steps; k != 0; --k) times_ten_step<true>(s, extra, lost);
    }
    if (lost != 0) fast::inexact();
    auto biased = static_cast<std::uint16_t>(field_of(d) + 3 * steps + extra);
    return Extended::from_parts(biased, s);
}

// While the digit value is +0 or a positive integer below 2^64 / 10, d x 10 + digit is an
// exact integer below 2^64: both operations exact, nothing raised, under any rounding. So
// a long number's first 19 digits or so are folded as an integer. Answers how many digits
// it took.
std::size_t fold_integer(Extended& d, const char* digits, std::size_t n) {
    std::uint64_t v;
    if (is_zero(d)) {
        v = 0;
    } else {
        unsigned e = d.sign_exponent - 0x3FFFu;  // unsigned: a negative sign or e < 0 fails
        if (e > 60 || (d.significand >> 63) == 0 || (d.significand << e << 1) != 0) return 0;
        v = d.significand >> (63 - e);
    }
    constexpr std::uint64_t bound = (~std::uint64_t{0} - 9) / 10;
    std::size_t i = 0;
    for (; i < n && v <= bound; ++i) v = v * 10 + (static_cast<unsigned char>(digits[i]) - '0');
    if (i == 0) return 0;
    // -0 becomes +0 once a digit is added (round to nearest); it is only taken with one.
    if (v == 0) {
        d = Extended{};
    } else {
        int top = 63 - std::countl_zero(v);
        d = Extended::from_parts(static_cast<std::uint16_t>(0x3FFF + top), v << (63 - top));
    }
    return i;
}

}  // namespace

Extended fold_digits(Extended d, const char* digits, std::size_t n) {
    if (n == 0) return d;
    std::size_t i = fast::to_nearest() ? fold_integer(d, digits, n) : 0;
    while (i < n) {
        // A positive normal d of at least 2^65 takes ten-times steps while its exponent
        // has room for them; the rest one digit at a time.
        unsigned se = d.sign_exponent;
        if (se >= 0x3FFF + 65 && se <= 0x7FFE - 4 && fast::to_nearest() &&
            (d.significand >> 63) != 0) {
            std::size_t steps = (0x7FFE - se) / 4;
            if (steps > n - i) steps = n - i;
            d = times_ten_steps(d, digits + i, steps);
            i += steps;
            continue;
        }
        d = times_ten_plus(d, static_cast<unsigned char>(digits[i]) - '0');
        ++i;
    }
    return d;
}

}  // namespace calc::soft
