#!/usr/bin/env python3
"""Checks the manual page against the program.

Three kinds of check, each on the page as the build fills it in (plain or gzipped):
  - the EXAMPLES run in a pipeline (a "$ printf" line, with its continuation lines) are run
    in bash with the program in place of "complexcalc", standard error with standard
    output as a terminal shows both, CR LF shown as the line end it is;
  - the example typed at a terminal is typed at a pseudo-terminal, each line once its
    prompt is out, and the screen must read as the page shows it;
  - the statements in CLAIMS below: each one's words must stand in the page's text, and the
    program must do what they say. A statement reworded in the page fails here until its
    row is brought in line, so the page cannot drift away from the program unseen.

Usage: manpage_claims.py PAGE PROGRAM [EMULATOR]
"""
import gzip
import os
import pty
import re
import select
import subprocess
import sys

Z = "0"

# (words in the page, input, expected: a standard error line, or a line of standard output
#  at a terminal, and the exit status).
CLAIMS = [
    # DIAGNOSTICS: a divisor whose squared magnitude rounds to zero.
    ("A = (1, 0) with B = (1e-170, 0)", "(1,0)\n(1e-170,0)\n",
     "Floating point error: Domain.", 3),                   # 0/0 in the imaginary part
    ("A = (1, 0) with B = (1e-200, 1e-200)", "(1,0)\n(1e-200,1e-200)\n",
     "Floating point error: Divide by 0.", 3),              # a non-zero part over zero
    ("the reciprocal of X = (1e-320, 0)", "1\n1\n(1e-320,0)\n",
     "Floating point error: Domain.", 3),
    # DIAGNOSTICS: the other faults the page names by example.
    ("(2, 0) raised to (0, 1e17)", "(2,0)\n(0,1e17)\n",
     "Floating point error: Domain.", 3),                   # sine of a huge angle
    ("(B = (1e200, 1e200))", "(1,0)\n(1e200,1e200)\n",
     "Floating point error: Overflow.", 3),                 # the divisor's norm overflows
    ("a square like that of (1e200, 0)", "1\n1\n(1e200,0)\n",
     "Floating point error: Overflow.", 3),
    ("(1e200, 1e200) divided by itself ends it", "(1e200,1e200)\n(1e200,1e200)\n",
     "Floating point error: Overflow.", 3),
    ("For a real B from -1 up to (not including) 0 the next line is exp: OVERFLOW error "
     "and the power is written as (1.797693e+308, 0).", "(0,0)\n(-0.5,0)\n1\n",
     "A raised to the power B = (1.797693e+308, 0)", 0),
    # NOTES: subnormal numbers keep their angle; dividing by one is a fault.
    ("the square root of (1e-320, 0) is (9.999944e-161, 0)", "1\n1\n(1e-320,0)\n",
     "square root of X = (9.999944e-161, 0)", 3),
    ("its square root is (1.098684e-155, 4.550899e-156)", "1\n1\n(1e-310,1e-310)\n",
     "square root of X = (1.098684e-155, 4.550899e-156)", 3),
    ("its reciprocal ends the run with \"Floating point error: Domain.\"", "1\n1\n(1e-320,0)\n",
     "Floating point error: Domain.", 3),
    # INPUT: how many digits the extended format holds.
    ("1 followed by 4932 zeros is read as 1.797693e+308", "1" + Z * 4932 + "\n1\n1\n",
     "A * B = (1.797693e+308, 0)", 0),
    ("1 followed by 4932 zeros", "1" + Z * 4932 + "e-4932\n1\n1\n",
     "A * B = (1, 0)", 0),                                  # gathered whole, then scaled
    ("while 1. followed by 4933 zeros, or by 6000, ends the run", "1." + Z * 4933 + "\n1\n1\n",
     "Floating point error: Overflow.", 3),
    ("while 1. followed by 4933 zeros, or by 6000, ends the run", "1." + Z * 6000 + "\n1\n1\n",
     "Floating point error: Overflow.", 3),
    ("whatever the exponent", "1" + Z * 4933 + "e-4933\n1\n1\n",
     "Floating point error: Overflow.", 3),
    ("Leading zeros do not count.", Z * 6000 + "1\n1\n1\n", "A + B = (2, 0)", 0),
    ("Leading zeros do not count.", "0." + Z * 6000 + "1\n1\n1\n", "A + B = (1, 0)", 0),
]

# Font changes that join their arguments without blanks.
ALTERNATING = {"BR", "RB", "BI", "IB", "IR", "RI"}


def unescape(text):
    for escape, plain in (("\\(aq", "'"), ("\\(lq", '"'), ("\\(rq", '"'), ("\\(bu", "*"),
                          ("\\-", "-"), ("\\ ", " "), ("\\fI", ""), ("\\fB", ""),
                          ("\\fP", ""), ("\\fR", ""), ("\\&", ""), ("\\e", "\\")):
        text = text.replace(escape, plain)
    return text


def macro_arguments(line):
    return [a[1:-1] if a.startswith('"') else a for a in re.findall(r'"[^"]*"|\S+', line)]


def plain_text(source):
    """The page's running text, one blank between words: what a reader sees."""
    words = []
    for line in source.splitlines():
        if line.startswith(".\\\""):
            continue
        if line.startswith("."):
            name, _, rest = line[1:].partition(" ")
            if name in ALTERNATING:
                words.append("".join(macro_arguments(rest)))
            elif name in ("B", "I", "SH", "SS", "TP"):
                words.append(" ".join(macro_arguments(rest)))
            continue
        words.append(line)
    return re.sub(r"\s+", " ", unescape(" ".join(words)))


def examples(source):
    """(command, expected screen) of every pipeline example: a block that opens with "$ "."""
    for block in re.findall(r"^\.EX\n(.*?)^\.EE$", source, re.MULTILINE | re.DOTALL):
        lines = unescape(block).splitlines()
        if not lines[0].startswith("$ printf "):
            continue
        command = lines[0][2:]
        rest = lines[1:]
        while command.endswith("|"):
            command += " " + rest.pop(0).strip()
        yield command, "".join(line + "\n" for line in rest)


def terminal_example(source):
    """The example typed at a terminal: the block whose command is "$ complexcalc"."""
    for block in re.findall(r"^\.EX\n(.*?)^\.EE$", source, re.MULTILINE | re.DOTALL):
        lines = unescape(block).splitlines()
        if lines[0] == "$ complexcalc":
            return lines[1:]
    return None


def run(argv, data):
    done = subprocess.run(argv, input=data.encode(), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, check=False)
    return done.stdout.decode(), done.stderr.decode(), done.returncode


def screen_text(screen):
    """The bytes a terminal got, with each line end as "\\n": the program's CR LF, and the
    terminal's own CR added before it, make one line end on the screen."""
    return re.sub(r"\r+\n", "\n", screen.decode())


def at_terminal(argv, typed_lines, timeout=30):
    """Runs argv at a pseudo-terminal, typing each line once the output ends in a prompt;
    gives what the screen shows (CR LF as line ends) and the exit status."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(argv[0], argv)
    screen = b""
    pending = list(typed_lines)
    while True:
        ready, _, _ = select.select([fd], [], [], timeout)
        if not ready:
            os.kill(pid, 9)
            break
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        screen += chunk
        if pending and screen.endswith(b": "):
            os.write(fd, (pending.pop(0) + "\n").encode())
    _, status = os.waitpid(pid, 0)
    return screen_text(screen), os.waitstatus_to_exitcode(status)


def to_terminal(argv, data, timeout=30):
    """Runs argv with data on standard input from a pipe (no line limit, as a terminal has)
    and standard output and error at a pseudo-terminal, so that nothing is held back; gives
    the screen's lines, each without the prompts before it, and the exit status."""
    controller, terminal = pty.openpty()
    child = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=terminal, stderr=terminal)
    os.close(terminal)
    try:
        child.stdin.write(data.encode())
        child.stdin.close()
    except BrokenPipeError:
        pass
    screen = b""
    while select.select([controller], [], [], timeout)[0]:
        try:
            chunk = os.read(controller, 4096)
        except OSError:  # the terminal's last holder has gone
            break
        if not chunk:
            break
        screen += chunk
    os.close(controller)
    code = child.wait(timeout)
    lines = screen_text(screen).split("\n")
    return [re.sub(r"^(Enter complex number [ABX] in the form \(real,imag\): )+", "", line)
            for line in lines], code


def check_claims(text, argv, report):
    for words, data, expected, status in CLAIMS:
        if words not in text:
            report("the page no longer says: %s" % words)
            continue
        lines, code = to_terminal(argv, data)
        if expected not in lines or code != status:
            report("%s: expected the line %r and status %d; the terminal showed %r, status %d"
                   % (words, expected, status, lines, code))


def check_examples(source, run_as, report):
    found = 0
    for command, expected in examples(source):
        found += 1
        shown = subprocess.run(["bash", "-c", command.replace("complexcalc", run_as, 1)],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               check=False).stdout
        shown = screen_text(shown)
        if shown != expected:
            report("example differs: %s\n  expected %r\n  shown    %r" % (command, expected, shown))
    if found == 0:
        report("no pipeline example found")


def check_terminal_example(source, argv, report):
    lines = terminal_example(source)
    if lines is None:
        report("no example typed at a terminal found")
        return
    typed = [line.split(": ", 1)[1] for line in lines if line.startswith("Enter ")]
    screen, code = at_terminal(argv, typed)
    if screen != "".join(line + "\n" for line in lines) or code != 0:
        report("terminal example differs:\n  expected %r\n  shown    %r (status %d)"
               % (lines, screen, code))


def main():
    page, program = sys.argv[1], sys.argv[2]
    emulator = sys.argv[3] if len(sys.argv) > 3 else ""
    opener = gzip.open if page.endswith(".gz") else open
    with opener(page, "rt", encoding="utf-8") as f:
        source = f.read()
    argv = emulator.split() + [program]
    failures = []
    check_examples(source, " ".join(argv), failures.append)
    check_terminal_example(source, argv, failures.append)
    check_claims(plain_text(source), argv, failures.append)
    for failure in failures:
        print(failure)
    print("manual page: %d claims and examples checked, %d failed"
          % (len(CLAIMS) + 2, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
