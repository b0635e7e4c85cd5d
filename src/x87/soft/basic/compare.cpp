// fcomi and fucomi: the order of two values; the signalling one calls every NaN invalid.
#include "x87/soft/basic/general.h"
#include "x87/soft/core/format.h"

namespace calc::soft {
namespace {

// -1, 0 or 1 for the order of two ordered values; the zeros of both signs are equal.
int order(Extended a, Extended b, Kind ka, Kind kb) {
    if (ka == Kind::zero && kb == Kind::zero) return 0;
    bool na = sign_of(a);
    bool nb = sign_of(b);
    if (ka == Kind::zero) return nb ? 1 : -1;
    if (kb == Kind::zero) return na ? -1 : 1;
    if (na != nb) return na ? -1 : 1;
    int magnitude = 0;
    if (ka == Kind::infinity || kb == Kind::infinity) {
        magnitude = ka == kb ? 0 : ka == Kind::infinity ? 1 : -1;
    } else {
        Unpacked ua = unpack(a);
        Unpacked ub = unpack(b);
        if (ua.e != ub.e)
            magnitude = ua.e > ub.e ? 1 : -1;
        else if (ua.m != ub.m)
            magnitude = ua.m > ub.m ? 1 : -1;
    }
    return na ? -magnitude : magnitude;
}

}  // namespace

unit::Order compare_general(Extended a, Extended b, bool signalling) {
    Kind ka = kind_of(a);
    Kind kb = kind_of(b);
    if (ka == Kind::unsupported || kb == Kind::unsupported) {
        raise(invalid);
        return unit::Order::unordered;
    }
    if (is_nan(ka) || is_nan(kb)) {
        if (signalling || ka == Kind::signalling_nan || kb == Kind::signalling_nan) raise(invalid);
        return unit::Order::unordered;
    }
    if (is_denormal(a) || is_denormal(b)) raise(denormal);
    int o = order(a, b, ka, kb);
    return o < 0 ? unit::Order::less : o > 0 ? unit::Order::greater : unit::Order::equal;
}

unit::Order compare_signalling(Extended a, Extended b) {
    return compare(a, b, true);
}

}  // namespace calc::soft
