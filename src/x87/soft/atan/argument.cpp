// fpatan's argument: the operands reduced to a quotient q <= 1, and the table step.
#include "x87/soft/atan/argument.h"

namespace calc::soft {
namespace atan_detail {

// Zeros, infinities and NaNs are settled by partial_arctangent_traced before it calls this. For y
// = 1, x = 3 the significand ratio is 2/3, so shift is 1, e is -2 and m is 4/3 x 2^127.
Reduced reduce(Extended y, Extended x) {
    Unpacked uy = unpack(y);
    Unpacked ux = unpack(x);
    // Equal magnitudes stay unswapped and give q = 1.
    bool swapped = uy.e > ux.e || (uy.e == ux.e && uy.m > ux.m);
    const Unpacked& num = swapped ? ux : uy;
    const Unpacked& den = swapped ? uy : ux;
    SignificandQuotient quotient(static_cast<std::uint64_t>(num.m >> 64),
                                 static_cast<std::uint64_t>(den.m >> 64));
    int shift = (quotient.digits >> 127) != 0 ? 0 : 1;
    return Reduced{uy.negative,
                   swapped,
                   ux.negative,
                   num.e - den.e - shift,
                   shift,
                   quotient,
                   quotient.digits << shift};
}

// Needs -6 <= r.e <= 0. For q = 1/3, j = 21 and d = (1/192)/(213/192) = 1/213.
AtanTableStep table_step(const Reduced& r) {
    u128 q = r.m >> -r.e;  // q x 2^127
    auto j = static_cast<unsigned>(q >> 121);
    // Only q = 1 gets here, where nothing is left over.
    if (j == 64) return {j, 0};
    u128 numerator = q - (u128{j} << 121);
    // q times j could pass 128 bits, so q's low six bits are multiplied separately.
    u128 denominator = (u128{1} << 127) + (q >> 6) * j + (((q & 63) * j) >> 6);
    return {j, divide_fraction(numerator, denominator)};
}

// Advances r.quotient's remainder, so call it once per reduction; exact() afterwards refers to the
// later digits.
U256 wide_quotient(Reduced& r) {
    return shift_left(U256{r.quotient.digits, r.quotient.next()}, r.shift);
}

WideAtanTableStep wide_table_step(const Reduced& r, const U256& q) {
    U256 fixed = shift_right(q, -r.e);  // q x 2^255
    auto j = static_cast<unsigned>(fixed.high >> 121);
    if (j == 64) return {j, U256{0, 0}};
    U256 numerator = fixed - U256{u128{j} << 121, 0};
    // floor(q j/64 x 2^255): q/64 times j, and the bits shifted out times j.
    U256 scaled = shift_right(fixed, 6);
    U256 low = multiply_full(scaled.low, j);
    U256 product = U256{scaled.high * j + low.high, low.low} + U256{0, ((fixed.low & 63) * j) >> 6};
    U256 denominator = U256{u128{1} << 127, 0} + product;
    return {j, divide_fraction(numerator, denominator)};
}

}  // namespace atan_detail

bool atan_table_step(Extended y, Extended x, AtanTableStep& fast, WideAtanTableStep& wide) {
    atan_detail::Reduced r = atan_detail::reduce(y, x);
    // Here q < 2^-6, and both outputs stay unwritten.
    if (r.e <= -7) return false;
    fast = atan_detail::table_step(r);
    wide = atan_detail::wide_table_step(r, atan_detail::wide_quotient(r));
    // False for q = 1 too, though both steps are filled in.
    return fast.j < 64;
}

}  // namespace calc::soft
