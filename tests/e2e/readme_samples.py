#!/usr/bin/env python3
"""Runs the README's transcripts that need no terminal against the built program.

A transcript is a fenced block whose first line is "$ " and a command that starts with
printf (its input), and whose other lines are what the command prints; the program path
in it, build-program/complexcalc, is replaced by the program under test. The command runs
in bash, and what it prints must be the block's lines byte for byte. Transcripts typed at a
terminal are left to the pseudo-terminal tests.

Usage: readme_samples.py README PROGRAM [EMULATOR]
"""
import re
import subprocess
import sys

PROGRAM_IN_README = "build-program/complexcalc"


def transcripts(text):
    for block in re.findall(r"^```\n(.*?)^```$", text, re.MULTILINE | re.DOTALL):
        first, _, rest = block.partition("\n")
        if first.startswith("$ printf ") and PROGRAM_IN_README in first:
            yield first[2:], rest


def main():
    readme, program = sys.argv[1], sys.argv[2]
    emulator = sys.argv[3] if len(sys.argv) > 3 else ""
    run_as = (emulator + " " + program).strip()
    passed = failed = 0
    for command, expected in transcripts(open(readme, encoding="utf-8").read()):
        out = subprocess.run(["bash", "-c", command.replace(PROGRAM_IN_README, run_as)],
                             stdout=subprocess.PIPE, check=False).stdout.decode("utf-8")
        if out == expected:
            passed += 1
        else:
            failed += 1
            print("README transcript differs: %s\n  expected %r\n  printed  %r"
                  % (command, expected, out))
    if passed + failed == 0:
        print("no transcript found in %s" % readme)
        return 1
    print("readme: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
