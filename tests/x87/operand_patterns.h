// Operands for checking a floating-point unit the way the field does: not plain random bits,
// which almost never land on a tie, a threshold or a long carry, but significands made of
// runs of ones and zeros, exponents at and around every boundary of the extended and double
// formats, values one or two units beside those, and the special encodings at a steady rate.
// Each operation gets its second operand shaped so that the result, not only the operands,
// meets the boundaries: sums whose alignment drops bits at every position, products and
// quotients that reach the denormals and overflow, scalings to every threshold.
//
// Deterministic from a seed, so that a difference found is found again.
#pragma once

#include <cstdint>
#include <random>

#include "x87/unit_table.h"

namespace calc::test {

class OperandPatterns {
  public:
    using u128 = unsigned __int128;

    explicit OperandPatterns(std::uint64_t seed) : random_(seed) {}

    // A 64-bit significand with its integer bit: alternating runs of ones and zeros of
    // random lengths (one bit to the whole width), now and then moved by one or two units.
    std::uint64_t significand() {
        std::uint64_t s = runs(63);
        switch (below(8)) {
            case 0:
                s += 1 + below(2);
                break;
            case 1:
                s -= 1 + below(2);
                break;
            default:
                break;
        }
        return s | std::uint64_t{1} << 63;
    }

    // A biased exponent at or beside a boundary of either format, or anywhere now and then.
    std::uint16_t exponent_field() {
        // The formats' boundaries as extended exponent fields: the denormals and the smallest
        // normals, one, the largest binade; a double's smallest subnormal and normal, its
        // largest binade and overflow; the integer widths of the conversions.
        static constexpr std::uint16_t boundaries[] = {
            0x0000, 0x0001, 0x0002, 0x0041, 0x3FFF, 0x7FFE, 0x3BCC, 0x3BCD, 0x3C00,
            0x3C01, 0x43FE, 0x43FF, 0x401D, 0x401E, 0x403D, 0x403E, 0x3FFE, 0x3FC0,
        };
        if (below(8) == 0) return static_cast<std::uint16_t>(1 + below(0x7FFE));
        int field = boundaries[below(std::size(boundaries))] + static_cast<int>(below(5)) - 2;
        return static_cast<std::uint16_t>(field < 0 ? 0 : field > 0x7FFE ? 0x7FFE : field);
    }

    // A finite non-zero value, mostly normal, with a random sign.
    Bits finite() {
        std::uint16_t field = exponent_field();
        std::uint64_t s = significand();
        if (field == 0) s >>= below(64);  // a denormal of any width
        if (s == 0) s = 1;
        return Bits{static_cast<std::uint16_t>(sign() | field), s};
    }

    // Any operand: one in eight from the specials, the unsupported encodings among them.
    Bits operand() {
        if (below(8) != 0) return finite();
        std::uint16_t sign_bit = sign();
        std::uint64_t s = significand();
        auto with = [sign_bit](unsigned field, std::uint64_t significand) {
            return Bits{static_cast<std::uint16_t>(sign_bit | field), significand};
        };
        switch (below(9)) {
            case 0:
                return with(0, 0);  // zero
            case 1:
                return with(0x7FFF, std::uint64_t{1} << 63);  // infinity
            case 2:
                return with(0x7FFF, s | std::uint64_t{3} << 62);  // quiet NaN
            case 3:
                return with(0x7FFF, (s & ~(std::uint64_t{1} << 62)) | 1);  // signalling NaN
            case 4:
                return with(0, s);  // pseudo-denormal
            case 5:
                return with(exponent_field() | 1, s >> 1);  // unnormal
            case 6:
                return with(0x7FFF, s >> 1);  // pseudo-infinity or -NaN
            case 7:
                return with(0, s >> (1 + below(63)));  // denormal
            default:
                return with(exponent_field(), s);
        }
    }

    // A double's bits: a fraction of runs, exponents at its boundaries, its specials.
    std::uint64_t double_bits() {
        static constexpr unsigned fields[] = {0x000, 0x001, 0x002, 0x3FE, 0x3FF, 0x7FE, 0x7FF};
        std::uint64_t fraction = runs(52);
        if (below(4) == 0) fraction = below(3);  // zero, the smallest, the quiet NaN's bit
        unsigned field =
            below(4) == 0 ? static_cast<unsigned>(below(0x800)) : fields[below(std::size(fields))];
        return static_cast<std::uint64_t>(sign()) << 48 | std::uint64_t{field} << 52 | fraction;
    }

    // The operands of one operation, the second shaped by the first where the operation's
    // boundaries lie in the result. The table's row layout: a, b (b unused by the unary ones,
    // a's significand holding a double's bits for the load).
    void operands(Op op, Bits& a, Bits& b) {
        a = operand();
        b = operand();
        if (!finite_normal(a) || !finite_normal(b) || below(8) == 0) return;
        int ea = a.sign_exponent & 0x7FFF;
        switch (op) {
            case Op::load:
                a = Bits{0, double_bits()};
                break;
            case Op::add:
            case Op::subtract:
                // Aligned to drop the smaller one's bits at every position, past the
                // guard, the round and the sticky positions, and cancelling where equal.
                b.sign_exponent = with_field(b, ea - aligned_distance());
                break;
            case Op::multiply:
                b.sign_exponent = with_field(b, result_field() - ea + 0x3FFF);
                // A product a unit or two from a power of two, whose rounding carries into
                // the next binade (and out of the denormals, or into overflow).
                if (below(2) == 0) b.significand = beside_reciprocal(a.significand);
                break;
            case Op::divide:
                b.sign_exponent = with_field(b, ea - result_field() + 0x3FFF);
                // A quotient a unit or two from one, likewise.
                if (below(2) == 0) b.significand = units_beside(a.significand);
                // A quotient just above a tie, which only its last remainder tells.
                if (below(8) == 0) tie_above_quotient(a, b);
                break;
            case Op::scale:
                b = power_of(result_field() - ea);
                break;
            case Op::less:
            case Op::equal:
            case Op::compare:
                b = beside(a);
                break;
            case Op::square_root:
                a.sign_exponent &= 0x7FFF;
                break;
            default:
                break;
        }
    }

    std::uint64_t below(std::uint64_t n) { return random_() % n; }

  private:
    // Runs of ones and zeros in the low `width` bits.
    std::uint64_t runs(int width) {
        std::uint64_t bits = 0;
        bool ones = below(2) != 0;
        int at = width;
        while (at > 0) {
            // Short runs as often as long ones: a length uniform in a random power of two.
            int longest = 1 << below(7);
            int length = 1 + static_cast<int>(below(static_cast<std::uint64_t>(longest)));
            if (length > at) length = at;
            at -= length;
            if (ones) bits |= ((std::uint64_t{1} << length) - 1) << at;
            ones = !ones;
        }
        return bits;
    }

    std::uint16_t sign() { return below(2) != 0 ? 0x8000 : 0; }

    static bool finite_normal(Bits x) {
        unsigned field = x.sign_exponent & 0x7FFF;
        return field != 0 && field != 0x7FFF && (x.significand >> 63) != 0;
    }

    static std::uint16_t with_field(Bits x, int field) {
        auto sign_bit = static_cast<std::uint16_t>(x.sign_exponent & 0x8000);
        if (field < 1) field = 1;
        if (field > 0x7FFE) field = 0x7FFE;
        return static_cast<std::uint16_t>(sign_bit | field);
    }

    // The distance of two addends' exponents: equal, one or two apart, around the width of
    // the significand and of twice it, or anywhere within the reach of the sticky bit.
    int aligned_distance() {
        static constexpr int near[] = {0, 1, 2, 62, 63, 64, 65, 66, 126, 127, 128, 129};
        int d = below(4) == 0 ? static_cast<int>(below(200)) : near[below(std::size(near))];
        return below(2) != 0 ? d : -d;
    }

    // The exponent field a product, quotient or scaling is aimed at: around the smallest
    // normal and the denormals' end, around overflow, or around one.
    int result_field() {
        static constexpr int targets[] = {1, 0, -1, -2, -62, -63, -64, -65, 0x7FFE, 0x7FFF, 0x3FFF};
        return targets[below(std::size(targets))] + static_cast<int>(below(3)) - 1;
    }

    // A significand whose product with s lies a few units from 2^127.
    std::uint64_t beside_reciprocal(std::uint64_t s) {
        u128 reciprocal = (u128{1} << 127) / s;
        return units_beside(reciprocal >> 64 != 0 ? ~std::uint64_t{0}
                                                  : static_cast<std::uint64_t>(reciprocal));
    }

    // s moved by up to two units either way, keeping its integer bit.
    std::uint64_t units_beside(std::uint64_t s) {
        std::uint64_t moved = s + below(5) - 2;
        return (moved >> 63) != 0 ? moved : s;
    }

    // Significands whose quotient, a / b rounded to 64 bits, lies just above the halfway
    // point between two values: (a x 2^63) mod b = (b + 1) / 2 for an odd b, so that the
    // 64 bits after the quotient's are 1000...0 and a remainder is left after them. Then
    // half the time a comes in as a denormal (its significand halved, the value the same
    // pattern), which the division takes by its general path.
    void tie_above_quotient(Bits& a, Bits& b) {
        for (int attempt = 0; attempt < 8; ++attempt) {
            std::uint64_t d = b.significand | 1;
            // a' x 2^64 = (d + 1) / 2 (mod d), a' = (d + 1) / 2 x 2^-64 mod d, where
            // 2^-1 = (d + 1) / 2 (mod d).
            std::uint64_t half = d / 2 + 1;
            u128 r = half;
            for (int i = 0; i < 64; ++i) r = r * half % d;
            auto a_half = static_cast<std::uint64_t>(r);
            std::uint64_t n = a_half << 1;
            if ((a_half >> 62) != 1 || n < d) {
                b.significand = significand();
                continue;
            }
            b.significand = d;
            if (below(2) == 0) {
                a = Bits{static_cast<std::uint16_t>(a.sign_exponent & 0x8000), a_half};
                b.sign_exponent =
                    static_cast<std::uint16_t>((b.sign_exponent & 0x8000) | (1 + below(0x3FFE)));
            } else {
                a.significand = n;
            }
            return;
        }
    }

    // An integer power n as an extended value, or beside it by a fraction.
    Bits power_of(int n) {
        if (n == 0) return Bits{sign(), 0};
        auto magnitude = static_cast<std::uint64_t>(n < 0 ? -n : n);
        int top = 63 - __builtin_clzll(magnitude);
        std::uint64_t s = magnitude << (63 - top);
        if (below(4) == 0 && top < 60)
            s |= std::uint64_t{1} << (62 - top - below(3));  // + a fraction
        return Bits{static_cast<std::uint16_t>((n < 0 ? 0x8000 : 0) | (0x3FFF + top)), s};
    }

    // A value beside x for the comparisons: x itself, its negation, or a unit or two off.
    Bits beside(Bits x) {
        switch (below(4)) {
            case 0:
                return x;
            case 1:
                return Bits{static_cast<std::uint16_t>(x.sign_exponent ^ 0x8000), x.significand};
            case 2:
                return Bits{x.sign_exponent, x.significand + 1 + below(2)};
            default:
                return Bits{x.sign_exponent, x.significand - 1 - below(2)};
        }
    }

    std::mt19937_64 random_;
};

}  // namespace calc::test
