// Reading and writing a Complex as text: "(re,im)", "(re)" or "re" in, "(re, im)" out.
#include "complex/complex_text.h"

#include "realtext/real_reader.h"
#include "realtext/real_writer.h"
#include "streams/state.h"

namespace calc {

// Nothing is tested between the steps: once the stream has failed, the later reads take
// nothing and change nothing, so the first failure decides the outcome.
InputStream& read_complex(InputStream& s, Complex& z) {
    double re = 0.0;
    double im = 0.0;
    char c = '\0';
    read_char(s, c);
    if (c == '(') {
        read_real(s, re);
        read_char(s, c);
        if (c == ',') {
            read_real(s, im);
            read_char(s, c);
        }
        if (c != ')') replace_flags(s.state, read_state(s.state) | bad_flag);
    } else {
        // A sign or digit belongs to the real; at the end of input this puts back the NUL,
        // on which the real read then fails.
        put_back(s, c);
        read_real(s, re);
    }
    if (!has_failed(s.state)) z = Complex{re, im};
    return s;
}

OutputStream& write_complex(OutputStream& s, const Complex& z) {
    write_text(s, "(", 1);
    write_double(s, z.re);
    write_text(s, ", ", 2);
    write_double(s, z.im);
    write_text(s, ")", 1);
    return s;
}

}  // namespace calc
