// Fuzz target: the real writer for any double, and reading the text back.
//
// The first 8 bytes of the input are the double's bit pattern (little-endian, missing bytes
// zero). NaN and infinity patterns are skipped: the program never hands them to the writer
// (they trap before it). For every finite value the text must have the program's shape,
// at most 15 characters plus the sign, the sign exactly for values below zero, the fixed
// form exactly for estimated decimal exponents from -4 to 6, and the program's own reader
// must read it back to the value within the six decimals written.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "reader_model.h"
#include "realtext/real_reader.h"
#include "realtext/real_writer.h"
#include "streams/istream.h"
#include "streams/ostream.h"
#include "support/memory_streams.h"

namespace {

// -?[0-9]+(\.[0-9]+)?(e[-+][0-9]{2,3})?
bool has_real_shape(const std::string& t) {
    std::size_t i = 0, n = t.size();
    auto digits = [&] {
        std::size_t start = i;
        while (i < n && fuzz::is_digit(t[i])) ++i;
        return i - start;
    };
    if (i < n && t[i] == '-') ++i;
    if (digits() == 0) return false;
    if (i < n && t[i] == '.') {
        ++i;
        if (digits() == 0) return false;
    }
    if (i < n && t[i] == 'e') {
        ++i;
        if (i == n || (t[i] != '-' && t[i] != '+')) return false;
        ++i;
        std::size_t count = digits();
        if (count < 2 || count > 3) return false;
    }
    return i == n;
}

std::string write_text_of(double x) {
    calc::test::MemoryOutput out;
    calc::write_double(out.stream, x);
    FUZZ_CHECK(out.written().empty(), "the write reached the device before a flush");
    std::string text = out.flushed();
    FUZZ_CHECK(out.stream.state.value == 0, "output state %#x", out.stream.state.value);
    return text;
}

// Reads the text back with the program's reader: it must take all of it and leave the
// stream good.
double read_back(const std::string& text) {
    calc::test::InputConsole console({text});
    double r = -1.0;
    calc::read_real(console.in, r);
    FUZZ_CHECK(console.in.state.value == 0, "reading back %s: state %#x", text.c_str(),
               console.in.state.value);
    FUZZ_CHECK(console.unread().empty(), "reading back %s left characters", text.c_str());
    return r;
}

// The decimal exponent the writer estimates for a non-zero x, or 1000 when x lies too
// close to a power of ten for this check to decide the correction.
int estimated_exponent(double x) {
    long double v = std::fabs(static_cast<long double>(x));
    int k = std::ilogb(v);
    int c = (k * 2466) / 8192;
    long double m = v / std::pow(10.0L, static_cast<long double>(c));
    if (std::fabs(m - 1.0L) < 1e-12L || std::fabs(m - 10.0L) < 1e-11L) return 1000;
    return m < 1.0L ? c - 1 : c;
}

// The double whose bit pattern the first bytes of the input give, least significant byte
// first: assembled by value, so that a stored input means the same double on a big-endian
// processor.
constexpr std::uint64_t pattern_of(const std::uint8_t* data, std::size_t size) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8 && i < size; ++i) bits |= std::uint64_t{data[i]} << (8 * i);
    return bits;
}

constexpr std::uint8_t one_point_five[] = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F};
static_assert(pattern_of(one_point_five, 8) == 0x3FF8000000000000);
// A short input: the missing high bytes are zero.
static_assert(pattern_of(one_point_five + 6, 2) == 0x3FF8);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fuzz;
    double x = std::bit_cast<double>(pattern_of(data, size));
    if (!std::isfinite(x)) return 0;

    unit_reset();
    std::string text = write_text_of(x);
    std::uint16_t flags = calc::unit::status_word();
    FUZZ_CHECK((flags & (invalid_flag | zero_divide_flag | overflow_flag)) == 0,
               "writing %a raised status %#x", x, flags);

    FUZZ_CHECK(has_real_shape(text), "%a written as \"%s\"", x, text.c_str());
    bool negative = text[0] == '-';
    FUZZ_CHECK(negative == (x < 0), "%a written as \"%s\"", x, text.c_str());
    std::string body = negative ? text.substr(1) : text;
    FUZZ_CHECK(body.size() <= 15, "%a written as \"%s\"", x, text.c_str());
    bool exponent_form = body.find('e') != std::string::npos;
    if (x == 0) FUZZ_CHECK(text == "0", "%a written as \"%s\"", x, text.c_str());

    if (x != 0) {
        int e = estimated_exponent(x);
        if (e != 1000)
            FUZZ_CHECK(exponent_form == (e < -4 || e > 6), "%a (estimated exponent %d) written as \"%s\"",
                       x, e, text.c_str());
        // A first digit 0 in the exponent form belongs to the two ranges where the estimate
        // is two too high.
        if (exponent_form && body[0] == '0') {
            double a = std::fabs(x);
            bool odd_range = (a >= 0x1p-877 && a < 1e-264) || (a >= 0x1p-681 && a < 1e-205);
            FUZZ_CHECK(odd_range, "%a written as \"%s\"", x, text.c_str());
        }
    }

    unit_reset();
    double r = read_back(text);
    flags = calc::unit::status_word();
    FUZZ_CHECK((flags & (invalid_flag | zero_divide_flag | overflow_flag)) == 0,
               "reading back %s raised status %#x", text.c_str(), flags);
    double diff = std::fabs(r - x);
    if (exponent_form) {
        FUZZ_CHECK(diff <= 1.000001e-6 * std::fabs(x), "%a (%.17g) written as %s, read back as %.17g",
                   x, x, text.c_str(), r);
    } else {
        // Six decimals, rounded: half a unit of the sixth, whatever the size of the value.
        FUZZ_CHECK(diff <= 5.000001e-7 + 1e-13 * std::fabs(x),
                   "%a (%.17g) written as %s, read back as %.17g", x, x, text.c_str(), r);
    }
    return 0;
}
