/* reads: only the read(2) calls text input makes on standard input, and nothing else:
   requests of 512 bytes, and after a request whose last byte is a carriage return one more
   read of a single byte (the byte that takes the dropped one's place). For input without
   byte 26 these are exactly complexcalc's reads; timed against dd, they give the ratio
   no program that keeps the translation's rules can go below on that input. */
#include <unistd.h>

int main(void) {
    char area[512];
    for (;;) {
        ssize_t got = read(0, area, sizeof area);
        if (got <= 0) return 0;
        if (area[got - 1] == '\r' && read(0, area, 1) < 0) return 0;
    }
}
