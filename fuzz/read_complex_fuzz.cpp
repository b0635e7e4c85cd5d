// Fuzz target: the complex reader over an in-memory input stream.
//
// Up to four complex reads are chained on one stream (the layout is in reader_model.h).
// The model runs the reader's steps over the model stream: one character, a real, one
// character, perhaps a second real and a third character, or a put back and a lone real.
// After each read the state must match, the target must be unchanged exactly when the
// stream has failed, and otherwise hold the parts read (an imaginary part not given is
// +0); at the end the unread rest must be what the model has not taken.
#include <cstdint>
#include <cstring>
#include <string>

#include "complex/complex_text.h"
#include "runtime/error_number.h"
#include "reader_model.h"

namespace {

struct ModelComplex {
    bool assigned = false;
    std::string re_text, im_text;  // empty: the part stays +0
    bool overflow = false;         // a part's digit value may be beyond the extended range
};

bool digit_overflow(const std::string& text) {
    return fuzz::significant_digits(text) > fuzz::digits_always_in_range;
}

ModelComplex model_read_complex(fuzz::ModelStream& m) {
    ModelComplex z;
    std::string text;
    char c = '\0';
    fuzz::model_read_char(m, c);
    if (c == '(') {
        if (fuzz::model_read_real(m, text)) z.re_text = text;
        fuzz::model_read_char(m, c);
        if (c == ',') {
            if (fuzz::model_read_real(m, text)) z.im_text = text;
            fuzz::model_read_char(m, c);
        }
        if (c != ')') m.state |= 4;
    } else {
        fuzz::model_put_back(m, c);
        if (fuzz::model_read_real(m, text)) z.re_text = text;
    }
    z.assigned = (m.state & 0x86) == 0;
    z.overflow = digit_overflow(z.re_text) || digit_overflow(z.im_text);
    return z;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fuzz;
    ReaderRun run(data, size);
    auto& [in, model, h] = run;

    const calc::Complex sentinel{-0x1.5555555555555p-3, 0x1.9p+1000};
    for (int r = 0; r < in.reads; ++r) {
        calc::Complex z = sentinel;
        calc::error_number = 0;
        unit_reset();
        calc::read_complex(h.stream, z);
        std::uint16_t flags = calc::unit::status_word();

        ModelComplex want = model_read_complex(model);
        FUZZ_CHECK(h.stream.state.value == model.state, "read %d: state %#x, expected %#x", r,
                   h.stream.state.value, model.state);
        FUZZ_CHECK((flags & (invalid_flag | zero_divide_flag)) == 0,
                   "read %d: the unit raised invalid or zero-divide (status %#x)", r, flags);
        if (!want.assigned) {
            FUZZ_CHECK(std::memcmp(&z, &sentinel, sizeof z) == 0,
                       "read %d: target changed to (%a, %a) on a failed stream", r, z.re, z.im);
            continue;
        }
        if (want.overflow || (flags & overflow_flag) != 0) {
            FUZZ_CHECK(want.overflow, "read %d: overflow without a long digit string", r);
            continue;  // the program ends here
        }
        bool range = calc::error_number == calc::range_error_code;
        if (!want.re_text.empty()) {
            // The error number cannot tell which part was out of range; M itself is checked.
            check_value(want.re_text, z.re, false);
        } else {
            FUZZ_CHECK(false, "read %d: assigned without a real part", r);
        }
        if (want.im_text.empty()) {
            const double plus_zero = 0.0;
            FUZZ_CHECK(std::memcmp(&z.im, &plus_zero, sizeof z.im) == 0,
                       "read %d: imaginary part %a where none was given", r, z.im);
        } else {
            check_value(want.im_text, z.im, false);
        }
        if (range)
            FUZZ_CHECK(std::fabs(z.re) == largest || std::fabs(z.im) == largest,
                       "read %d: range error but (%a, %a)", r, z.re, z.im);
    }
    check_rest(model, h.drain());
    return 0;
}
