// The state that every stream carries: four flags and the two predicates built on them.
#pragma once

namespace calc {

enum StreamFlag : unsigned {
    eof_flag = 0x01,
    fail_flag = 0x02,
    bad_flag = 0x04,
    hard_failure_flag = 0x80,
};

struct StreamState {
    unsigned value = 0;
};

// No flag set.
inline bool good(const StreamState& s) { return s.value == 0; }

// Fail, bad or hard-failure set; end-of-file alone is no failure.
inline bool has_failed(const StreamState& s) { return (s.value & 0x86) != 0; }

inline unsigned read_state(const StreamState& s) { return s.value; }

// The state OR (v AND 0xFF).
inline void set_flags(StreamState& s, unsigned v) { s.value |= v & 0xFF; }

// (v AND 0xFF) OR (the state AND 0x80): hard-failure survives every replacement.
inline void replace_flags(StreamState& s, unsigned v) { s.value = (v & 0xFF) | (s.value & 0x80); }

}  // namespace calc
