#!/usr/bin/python3
"""Differential run: the Windows program under Wine against the Linux x86-64 program.

Both run on the same seeded random dialogues of fuzz/robustness.py, in both output modes of
fuzz/differential.py. To a disk file (standard error apart) the bytes and the status must be
the same; on one raw pseudo-terminal, the status and what the screen shows (Wine draws the
Windows console with escape sequences of its own; tests/windows/screen.py reads both).

Usage: against_linux.py LINUX_PROGRAM WINDOWS_PROGRAM WINE_SCRIPT WINE_PREFIX [--count N]
                       [--seed S] [--jobs J] [--timeout T]
Prints "N passed, N failed" and exits non-zero on any difference.
"""

import argparse
import os
import stat
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "fuzz"))
sys.path.insert(0, HERE)
import differential  # noqa: E402  (the two output modes)
import robustness  # noqa: E402  (the generator of the dialogues)
from screen import screen_text  # noqa: E402


def compare_once(linux, windows, data, timeout, workdir, index):
    inp = os.path.join(workdir, "in%d" % index)
    out = os.path.join(workdir, "out%d" % index)
    with open(inp, "wb") as f:
        f.write(data)
    problems = []
    try:
        files = [differential.run_to_file(p, inp, out, timeout) for p in (linux, windows)]
        terminals = [differential.run_on_terminal(p, inp, timeout) for p in (linux, windows)]
    except subprocess.TimeoutExpired:
        return ["hang (over %ss)" % timeout]
    finally:
        for name in (inp, out):
            if os.path.exists(name):
                os.unlink(name)
    if files[0] != files[1]:
        problems.append("file mode:\n  linux:   status %d, %r %r\n  windows: status %d, %r %r"
                        % (files[0][0], files[0][1][-400:], files[0][2][-200:],
                           files[1][0], files[1][1][-400:], files[1][2][-200:]))
    screens = [(status, screen_text(out)) for status, out, _ in terminals]
    if screens[0] != screens[1]:
        problems.append("terminal mode:\n  linux:   status %d, %r\n  windows: status %d, %r"
                        % (screens[0][0], screens[0][1][-400:], screens[1][0], screens[1][1][-400:]))
    return problems


def compare(linux, windows, data, timeout, workdir, index):
    """Wine itself, on a loaded machine, now and then fails to start a console or to end
    a process cleanly; the program is deterministic. So a dialogue that differs is run
    once more, and only a difference that comes again counts."""
    problems = compare_once(linux, windows, data, timeout, workdir, index)
    if problems:
        problems = compare_once(linux, windows, data, timeout, workdir, index)
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("linux_program")
    ap.add_argument("windows_program")
    ap.add_argument("wine_script")
    ap.add_argument("wine_prefix")
    robustness.add_run_options(ap, timeout=60.0)
    args = ap.parse_args()
    for program in (args.linux_program, args.windows_program, args.wine_script):
        if not os.path.exists(program):
            print("differential: no program at %s" % program)
            return 1

    inputs = robustness.dialogues(args.count, args.seed)
    with tempfile.TemporaryDirectory() as workdir:
        # The two output modes start one program by its path: the Windows one is started
        # through a script that runs it under Wine.
        windows = os.path.join(workdir, "complexcalc-under-wine")
        with open(windows, "w") as f:
            f.write('#!/bin/sh\nexec "%s" "%s" "%s" "$@"\n'
                    % (args.wine_script, args.wine_prefix, args.windows_program))
        os.chmod(windows, stat.S_IRWXU)
        failures = differential.compare_all(
            lambda data, i: compare(args.linux_program, windows, data, args.timeout,
                                    workdir, i),
            inputs, args.jobs)
    return differential.report(inputs, failures)

if __name__ == "__main__":
    sys.exit(main())
