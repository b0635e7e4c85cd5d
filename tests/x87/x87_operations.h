// A row's operation run on this machine's x87 itself, beside which the software unit is
// checked (unit_operations.h runs the same on a unit). x86-64 only.
#pragma once

#include <bit>
#include <cstdint>

#include "x87/extended_layout.h"
#include "x87/unit_table.h"
#include "x87/x87.h"

namespace calc::test {

// The operations on the x87, from volatile operands so that nothing is folded at compile
// time (the software unit's are run_on_unit's).
inline Bits run_hardware(Op op, Bits a_bits, Bits b_bits) {
    // Moving an 80-bit value to or from memory raises no exception, even for a signalling NaN, so
    // these copies add no flags to the operation's own.
    volatile long double va = layout::extended<long double>(a_bits);
    volatile long double vb = layout::extended<long double>(b_bits);
    long double a = va;
    long double b = vb;
    volatile long double r = 0;
    switch (op) {
        case Op::load: {
            // Here a's significand is a double's 64 bits, not an extended significand:
            // 0x3FF0000000000000 is 1.0.
            double d = std::bit_cast<double>(a_bits.significand);
            long double x;
            // The widening is exact, but this instruction can still raise flags, as for a
            // signalling NaN or a denormal double, so it is issued outright.
            asm volatile("fldl %1" : "=t"(x) : "m"(d));
            r = x;
            break;
        }
        case Op::store: {
            double d;
            // Rounds to double under the control word's rounding field. The instruction pops its
            // operand, and the st clobber tells the compiler so; without it the compiler's picture
            // of the register stack would be off by one.
            asm volatile("fstpl %0" : "=m"(d) : "t"(a) : "st");
            return integer_bits(std::bit_cast<std::uint64_t>(d));
        }
        case Op::add:
            r = a + b;
            break;
        case Op::subtract:
            r = a - b;
            break;
        case Op::multiply:
            r = a * b;
            break;
        case Op::divide:
            r = a / b;
            break;
        case Op::square_root:
            r = x87::square_root(a);
            break;
        case Op::less:
            // With a NaN operand this and the equality below both give 0.
            return integer_bits(a < b ? 1 : 0);
        case Op::equal:
            return integer_bits(a == b ? 1 : 0);
        case Op::compare:
            return integer_bits(static_cast<std::uint64_t>(x87::compare_signalling(a, b)));
        case Op::truncate:
            r = x87::truncate(a);
            break;
        case Op::to_int:
            // Going through 32 unsigned bits stops sign extension: -1 becomes 0xFFFFFFFF, with the
            // significand's upper half zero.
            return integer_bits(static_cast<std::uint32_t>(x87::truncate_to_int(a)));
        case Op::scale:
            r = x87::scale(a, b);
            break;
        case Op::sine:
            r = x87::sine(a);
            break;
        case Op::cosine:
            r = x87::cosine(a);
            break;
        case Op::arctangent:
            r = x87::partial_arctangent(a, b);
            break;
        case Op::y_log2_x:
            r = x87::y_log2_x(a, b);
            break;
        case Op::y_log2_1p_x:
            r = x87::y_log2_1p_x(a, b);
            break;
        case Op::exp2_minus_1:
            r = x87::exp2_minus_1(a);
            break;
        case Op::pi:
            // The constants ignore both operands.
            r = x87::pi();
            break;
        case Op::ln_2:
            r = x87::ln_2();
            break;
        case Op::log2_e:
            r = x87::log2_e();
            break;
    }
    // Only operations with an extended result get here; the integer ones have already returned.
    return layout::parts_of<long double>(r);
}

}  // namespace calc::test
