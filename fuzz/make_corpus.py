#!/usr/bin/env python3
"""Writes the seed corpus under fuzz/corpus/<target>/ (run from anywhere; rewrites the files).

Reader inputs start with the layout byte of reader_model.h (request boundaries, the state
before the first read, the number of reads), then the boundaries, then the bytes.
Writer inputs are the 8 bytes of a double, little-endian.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def head(reads=1, state=0, ends=()):
    return bytes([len(ends) | (state << 3) | ((reads - 1) << 6)]) + bytes(ends)


REALS = [
    b"1", b"+5", b"-0", b".5", b"5.", b"12abc", b"1e5x", b"0x1A", b"1e0005", b"1e\n", b"1e+x",
    b".", b"- 5", b"x", b"inf", b"nan", b"0.1", b"123.456", b"1e23", b"5e33", b"41e-23",
    b"4293917803e-19", b"1e300", b"1e308", b"1e-306", b"1e-307", b"1.7976931348623156e308",
    b"1e309", b"-1e309", b"1e99999999999", b"1" * 400, b"4.9e-324", b"2.4703282292062328e-324",
    b"1e-400", b"0e99999", b"-0e-99999", b"1e49319", b"1e493205", b"1e-493205",
    b"0." + b"0" * 600 + b"1e600", b"9" * 4932, b"9" * 4934, b"  \t\n\v\f\r 42 ",
    b"-", b"+", b"e5", b"1E-5", b"1..2", b"--1", b"12\x1a34", b"1\r\n2\r\n", b"\x00", b"",
    b"\xff1", b"3.25e+", b"7e-", b"0000000000000000000000001",
]

# (layout, bytes)
READER_EXTRA = [
    (head(reads=4), b"1 2 3 4"),
    (head(reads=4), b"1 x 3 4"),
    (head(reads=2), b"12"),
    (head(state=4), b"5"),
    (head(state=5), b"5"),
    (head(state=7), b"5"),
    (head(ends=(3, 1)), b"12\r\n34"),
    (head(ends=(2,)), b"1\r\r\n5"),
    (head(ends=(2,)), b"1\r\x1a5"),
    (head(ends=(1, 1, 1, 1)), b"-1.5e+7"),
    (head(reads=2, ends=(250, 250, 12)), b" " * 510 + b"\r\n3.5"),
    (head(reads=3), b"\n\n\n7\n"),
]

COMPLEX = [
    b"(1,2)", b"( 1 , 2 )", b"(5)", b"5", b"-3.5", b"(1 2)", b"(1,2", b"(,2)", b"x", b"",
    b"1,2", b"(1e309,-1e-400)", b"(.5,5.)", b"((1,2))", b"(1;2)", b"(1,2]", b"(1\r\n,2)\r\n",
    b"(-0,-0)", b"(1e,2)", b"(\x1a", b"(1,2)\x1a(3,4)", b"\x00(1,2)", b"(" + b"9" * 4940 + b",1)",
]

COMPLEX_EXTRA = [
    (head(reads=3), b"(1,2)\n(3,4)\n(3,4)\n"),
    (head(reads=2), b"1,2\n(3,4)\n"),
    (head(reads=2), b"(1,2)"),
    (head(state=4), b"(1,2)"),
    (head(state=6), b"(1,2)"),
    (head(reads=4, ends=(6, 6)), b"(1,2)\r\n(3)\r\n5 "),
]

DOUBLES = [
    0.0, -0.0, 1.0, -1.0, 0.5, -0.25, 1 / 3, 2 / 3, 0.1, 123.456789, 3.14159265358979, 0.0001,
    0.00012345, 0.0078125, 1.0078125, 0.00099999995, 1e-05, 9.99999e-05, -1.2345678e-05,
    999999.5, 1234567.891, 9999999.9999999, 12345678.0, 16777215.0, 16777216.0, 99999995.0,
    123456789.0, 1e22, 1.7976931348623157e308, 2.2250738585072014e-308, 5e-324, 2.0 ** -877,
    9.995e-265, 2.0 ** -681, 0.99999995, 4.9999999e-7, 5e-7, 9.9999995e-5,
]


def write(target, name, data):
    d = os.path.join(HERE, "corpus", target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def main():
    for i, text in enumerate(REALS):
        write("read_real", "real%02d" % i, head() + text)
    for i, (h, text) in enumerate(READER_EXTRA):
        write("read_real", "stream%02d" % i, h + text)
    for i, text in enumerate(COMPLEX):
        write("read_complex", "complex%02d" % i, head() + text)
    for i, (h, text) in enumerate(COMPLEX_EXTRA):
        write("read_complex", "stream%02d" % i, h + text)
    for i, x in enumerate(DOUBLES):
        write("write_double", "double%02d" % i, struct.pack("<d", x))


if __name__ == "__main__":
    main()
