// fscale: x times 2 to the power of n truncated to an integer; exact but where the result
// leaves the range.
#include "x87/soft/basic/general.h"
#include "x87/soft/core/format.h"

namespace calc::soft {
namespace {

// trunc(n) for a finite n, held within +-2^20: beyond that every non-zero x overflows or
// underflows to the same result.
std::int32_t truncated_power(Extended n) {
    if (kind_of(n) == Kind::zero) return 0;
    Unpacked u = unpack(n);
    if (u.e < 0) return 0;
    std::int32_t magnitude = u.e >= 20 ? 1 << 20 : static_cast<std::int32_t>(u.m >> (127 - u.e));
    return u.negative ? -magnitude : magnitude;
}

Extended infinite_power(Extended x, Kind kx, bool negative_power) {
    if (negative_power) return kx == Kind::infinity ? invalid_operation() : zero(sign_of(x));
    return kx == Kind::zero ? invalid_operation() : infinity(sign_of(x));
}

}  // namespace

Extended scale_general(Extended x, Extended n) {
    Kind kx = kind_of(x);
    Kind kn = kind_of(n);
    Extended special;
    if (unsupported_or_nan(x, n, kx, kn, special)) return special;
    if (is_denormal(x) || is_denormal(n)) raise(denormal);
    if (kn == Kind::infinity) return infinite_power(x, kx, sign_of(n));
    if (kx != Kind::finite) return x;
    Unpacked u = unpack(x);
    u.e += truncated_power(n);
    return round_to_extended(u);
}

}  // namespace calc::soft
