#!/usr/bin/python3
"""What a terminal shows after these bytes: the text of its screen, one line per row.

Wine draws a Windows console onto a pseudo-terminal with escape sequences of its own
(hiding and showing the cursor, erasing to the end of the line, moving the cursor rather
than writing a carriage return), so its bytes differ from the Linux program's while the
screen they make is the same. Both are read through the same terminal emulator (pyte), 80
columns wide as Wine's console is, and tall enough that nothing scrolls off. Blanks at the
end of a row and empty rows at the end are dropped.

Usage: screen.py FILE...   prints the screen of each file's bytes, each ending with a line
                           of its own, "\\f"
"""
import sys

import pyte

COLUMNS = 80
ROWS = 3000


def screen_text(data):
    screen = pyte.Screen(COLUMNS, ROWS)
    stream = pyte.ByteStream(screen)
    stream.feed(data)
    rows = [row.rstrip() for row in screen.display]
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
