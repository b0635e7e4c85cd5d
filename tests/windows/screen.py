#!/usr/bin/python3
"""What a terminal shows after these bytes: the text of its screen, one line per row.

Wine draws a Windows console onto a pseudo-terminal with escape sequences of its own
(hiding and showing the cursor, erasing to the end of the line, moving the cursor rather
than writing a carriage return), so its bytes differ from the Linux program's while the
screen they make is the same. Both are read through the same terminal emulator (pyte), 80
columns wide as Wine's console is, and tall enough that nothing scrolls off (a row for
every line end and for every 80 bytes, which no text can outgrow). Blanks at the
end of a row and empty rows at the end are dropped, and so is an empty row right after a
full one (see screen_text).

Usage: screen.py FILE...   prints the screen of each file's bytes, each ending with a line
                           of its own, "\\f"
"""
import sys

import pyte

COLUMNS = 80


def screen_text(data):
    screen = pyte.Screen(COLUMNS, data.count(b"\n") + len(data) // COLUMNS + 2)
    stream = pyte.ByteStream(screen)
    stream.feed(data)
    rows = []
    full = False
    for row in screen.display:
        # A Windows console moves the cursor to the next row as soon as the last column
        # is written, so a line of exactly the screen's width and its line end leave an
        # empty row where a terminal leaves none. Such a row is not counted on either side.
        if full and not row.strip():
            full = False
            continue
        full = len(row.rstrip()) == COLUMNS
        rows.append(row.rstrip())
    while rows and not rows[-1]:
        rows.pop()
    return "\n".join(rows)


def main():
    for name in sys.argv[1:]:
        with open(name, "rb") as f:
            sys.stdout.write(screen_text(f.read()) + "\n\f\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
