/* The floor for one run of the dialogue: a process that writes exactly the bytes that
   complexcalc writes to a file for the input (1,2) (3,4) (3,4), with one write(2), and
   nothing else (no reading, no arithmetic, no buffering). */
#include <unistd.h>

static const char out[] =
    "Enter complex number A in the form (real,imag): "
    "Enter complex number B in the form (real,imag): "
    "A + B = (4, 6)\r\n"
    "A - B = (-2, -2)\r\n"
    "A * B = (-5, 10)\r\n"
    "A / B = (0.44, 0.08)\r\n"
    "A raised to the power B = (0.12901, 0.033924)\r\n"
    "Enter complex number X in the form (real,imag): "
    "square of X = (-7, 24)\r\n"
    "square root of X = (2, 1)\r\n"
    "conjugate of X = (3, -4)\r\n"
    "absolute value of X = 5\r\n"
    "reciprocal value of X = (0.12, -0.16)\r\n";

int main(void) {
    return write(1, out, sizeof out - 1) == (ssize_t)(sizeof out - 1) ? 0 : 1;
}
