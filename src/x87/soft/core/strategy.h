// The strategy of every transcendental operation: a 128-bit approximation with a proven error
// bound, rounded when the rounding test settles it; else a 256-bit one, rounded when the test
// settles that; else (no operand is known to get there) the 256-bit one's own rounding. Each
// family hands its two approximations to fast_then_wide and reports the path it took, so
// that the tests can ask the family's own code which path an operand takes.
#pragma once

#include "x87/soft/core/fixed.h"

namespace calc::soft {

// How an operation settled its result. The first four are a family's own, decided before
// any approximation; each family's paths.h says which of them it has.
enum class Path {
    special,    // no computing: a NaN, zero, infinity, unsupported or out-of-domain operand
    exact,      // an exact value decides: the result itself, or one the result lies just beside
    tiny,       // an inexact value decides that the result lies too close to for a boundary
    beyond,     // an exact product with a sticky bit for what lies below its last place
    fast,       // the 128-bit approximation's rounding test settled it
    wide,       // the 256-bit one's did
    undecided,  // neither did: the 256-bit one's own rounding
};

struct Decided {
    Extended result;
    Path path;
};

inline bool round_if_decided(const Approximation& a, Extended& result) {
    return round_if_decided(a.negative, a.e, a.m, a.error, result);
}
inline bool round_if_decided(const WideApproximation& a, Extended& result) {
    return round_if_decided(a.negative, a.e, a.m, a.error, result);
}

// `fast` and `wide` make the approximations (called only when needed); `skip_fast`, for
// the tests, goes straight to the wide one. The flags are those of the rounding taken.
template <typename Fast, typename Wide>
Decided fast_then_wide(const Fast& fast, const Wide& wide, bool skip_fast) {
    Extended result;
    if (!skip_fast && round_if_decided(fast(), result)) return {result, Path::fast};
    WideApproximation a = wide();
    if (round_if_decided(a, result)) return {result, Path::wide};
    return {round_to_extended(sticky_unpacked(a.negative, a.e, a.m)), Path::undecided};
}

}  // namespace calc::soft
