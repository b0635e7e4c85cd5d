// A row's operation run on a unit, for the table's test and for what makes the table. The
// unit is the one calc::Extended and calc::unit name where this is included: include it
// after x87/extended.h (the build's unit) or after x87/soft/soft_unit.h (the software unit,
// which make_unit_table.cpp runs beside the x87).
#pragma once

#include <bit>
#include <cstdint>

#include "x87/fp_constants.h"
#include "x87/unit_table.h"

namespace calc::test {

// The program's control word with every exception masked (bit 6 reads as 1, as after
// fninit), so that a row's flags are all seen and none traps.
inline constexpr std::uint16_t all_masked = x87::initial_control_word | x87::affine_infinity;
static_assert(all_masked == 0x137F);

// The unit's control word as it was, put back with the flags cleared when this ends: a test
// that sets its own leaves the next one the unit it found.
class ControlWordKept {
  public:
    ControlWordKept() : saved_(unit::control_word()) {}
    ~ControlWordKept() {
        unit::load_control_word(saved_);
        unit::clear_exceptions();
    }
    ControlWordKept(const ControlWordKept&) = delete;
    ControlWordKept& operator=(const ControlWordKept&) = delete;

  private:
    std::uint16_t saved_;
};

// The extended format in the memory layout both units keep. X is long double on the x87 or
// the software unit's Extended.
template <typename X>
X from_bits(Bits b) {
    return layout::extended<X>(b);
}

template <typename X>
Bits bits_of(X x) {
    return layout::parts_of(x);
}

// An operand of the unit named here.
inline Extended extended_of(Bits b) {
    return from_bits<Extended>(b);
}

// The operation of the row on the unit, from volatile operands so that nothing is folded at
// compile time.
inline Bits run_on_unit(Op op, Bits a_bits, Bits b_bits) {
    volatile Extended va = from_bits<Extended>(a_bits);
    volatile Extended vb = from_bits<Extended>(b_bits);
    Extended a = va;
    Extended b = vb;
    switch (op) {
        case Op::load:
            return bits_of(unit::load_double(std::bit_cast<double>(a_bits.significand)));
        case Op::store:
            return integer_bits(std::bit_cast<std::uint64_t>(unit::round_to_double(a)));
        case Op::add:
            return bits_of(a + b);
        case Op::subtract:
            return bits_of(a - b);
        case Op::multiply:
            return bits_of(a * b);
        case Op::divide:
            return bits_of(a / b);
        case Op::square_root:
            return bits_of(unit::square_root(a));
        case Op::less:
            return integer_bits(a < b ? 1 : 0);
        case Op::equal:
            return integer_bits(a == b ? 1 : 0);
        case Op::compare:
            return integer_bits(static_cast<std::uint64_t>(unit::compare_signalling(a, b)));
        case Op::truncate:
            return bits_of(unit::truncate(a));
        case Op::to_int:
            return integer_bits(static_cast<std::uint32_t>(unit::truncate_to_int(a)));
        case Op::scale:
            return bits_of(unit::scale(a, b));
        case Op::sine:
            return bits_of(unit::sine(a));
        case Op::cosine:
            return bits_of(unit::cosine(a));
        case Op::arctangent:
            return bits_of(unit::partial_arctangent(a, b));
        case Op::y_log2_x:
            return bits_of(unit::y_log2_x(a, b));
        case Op::y_log2_1p_x:
            return bits_of(unit::y_log2_1p_x(a, b));
        case Op::exp2_minus_1:
            return bits_of(unit::exp2_minus_1(a));
        case Op::pi:
            return bits_of(unit::pi());
        case Op::ln_2:
            return bits_of(unit::ln_2());
        case Op::log2_e:
            return bits_of(unit::log2_e());
    }
    return Bits{};
}

}  // namespace calc::test
