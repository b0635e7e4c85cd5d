// Fuzz target: the real-number reader over an in-memory input stream.
//
// Up to four reads are chained on one stream (the layout is in reader_model.h). After each
// read the state and the target are compared with the model; at the end the unread rest
// of the input must be exactly what the model has not taken. The unit runs with every
// exception masked: an overflow of the digit value, which ends the run in the program,
// shows here as the overflow flag and must come exactly from digit strings that long.
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/error_number.h"
#include "reader_model.h"
#include "realtext/real_reader.h"
#include "streams/ostream.h"
#include "support/memory_streams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fuzz;
    ReaderRun run(data, size);
    auto& [in, model, h] = run;

    // A tied output stream with a pending text: the first read flushes it only when the
    // stream is good.
    calc::test::MemoryOutput tie;
    calc::write_text(tie.stream, "prompt: ");
    FUZZ_CHECK(tie.written().empty(), "the tie wrote before the read");
    h.stream.tie = &tie.stream;

    const double sentinel = -0x1.5555555555555p-3;
    for (int r = 0; r < in.reads; ++r) {
        unsigned before = h.stream.state.value;
        double target = sentinel;
        calc::error_number = 0;
        unit_reset();
        calc::read_real(h.stream, target);
        std::uint16_t flags = calc::unit::status_word();

        std::string text;
        bool accepted = model_read_real(model, text);
        FUZZ_CHECK(h.stream.state.value == model.state, "read %d: state %#x, expected %#x (was %#x)",
                   r, h.stream.state.value, model.state, before);
        FUZZ_CHECK((flags & (invalid_flag | zero_divide_flag)) == 0,
                   "read %d: the unit raised invalid or zero-divide (status %#x) on %.200s", r,
                   flags, text.c_str());
        if (!accepted) {
            FUZZ_CHECK(std::memcmp(&target, &sentinel, sizeof target) == 0,
                       "read %d: target changed to %a by a failed read", r, target);
            FUZZ_CHECK(calc::error_number == 0, "read %d: error number set by a failed read", r);
            continue;
        }
        std::size_t significant = significant_digits(text);
        bool overflow = (flags & overflow_flag) != 0;
        if (significant <= digits_always_in_range)
            FUZZ_CHECK(!overflow, "read %d: overflow with %zu significant digits", r, significant);
        if (significant >= digits_always_overflowing)
            FUZZ_CHECK(overflow, "read %d: no overflow with %zu significant digits", r, significant);
        if (overflow) continue;  // the program ends here
        FUZZ_CHECK(calc::error_number == 0 || calc::error_number == calc::range_error_code,
                   "read %d: error number %d", r, calc::error_number);
        check_value(text, target, calc::error_number == calc::range_error_code);
    }

    bool flushed = tie.written() == "prompt: ";
    FUZZ_CHECK(flushed == (in.initial_state == 0), "tie flushed: %d, initial state %#x", flushed,
               in.initial_state);
    check_rest(model, h.drain());
    return 0;
}
