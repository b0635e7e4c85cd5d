#!/usr/bin/env python3
"""Differential run: the program on the x87 against the program on the software unit.

Runs both programs on the same seeded random dialogues of robustness.py, in both output
modes (standard output to a disk file with standard error apart, and standard output and
standard error on one raw pseudo-terminal), and compares the bytes written and the exit
status. Any difference is printed with its input and both outputs; the two units must
differ only where the x87's result of a transcendental instruction is not the correctly
rounded one (see tests/x87/unit_table.inc for such operands).

Usage: differential.py X87_PROGRAM SOFTWARE_PROGRAM [--count N] [--seed S] [--jobs J]
                       [--timeout T]
Prints "N passed, N failed" and exits non-zero on any difference, and when either program
is missing (the soft-unit build makes its own x87 program, so a missing one is a fault of
the build, not a reason to skip).
"""

import argparse
import concurrent.futures
import os
import subprocess
import sys
import select
import tempfile
import termios
import time
import tty

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import robustness  # noqa: E402  (the generator of the dialogues)


def run_to_file(program, inp, out, timeout):
    with open(inp, "rb") as fin, open(out, "wb") as fout:
        proc = subprocess.run([program], stdin=fin, stdout=fout, stderr=subprocess.PIPE,
                              timeout=timeout)
    with open(out, "rb") as f:
        return proc.returncode, f.read(), proc.stderr


def run_on_terminal(program, inp, timeout):
    """Runs the program with standard output and standard error on one raw terminal.

    Reading the master until it fails once the program has closed the slave can miss the
    last bytes: the kernel may report the hang-up before it has moved them to the master.
    So the test keeps a slave of its own open, which delays the hang-up for good, and once
    the program has exited (every byte it wrote is then queued in order) writes a random
    mark after them and reads until the mark: what comes before it is the whole output.
    """
    master, slave = os.openpty()
    tty.setraw(slave, termios.TCSANOW)
    # A description of its own, non-blocking: the mark must not wait on a full terminal
    # while nothing reads it, and the program's handles must stay blocking.
    held = os.open(os.ttyname(slave), os.O_WRONLY | os.O_NOCTTY | os.O_NONBLOCK)
    ended = -1
    try:
        with open(inp, "rb") as fin:
            proc = subprocess.Popen([program], stdin=fin, stdout=slave, stderr=slave)
        os.close(slave)
        slave = -1
        deadline = time.monotonic() + timeout
        # The program's end wakes the wait too (a pidfd), so nothing polls on a clock.
        ended = os.pidfd_open(proc.pid)
        ready = select.poll()
        ready.register(master, select.POLLIN)
        ready.register(ended, select.POLLIN)
        got = bytearray()
        mark = b""
        unsent = b""
        while not mark or not got.endswith(mark):
            left = deadline - time.monotonic()
            if left <= 0:
                proc.kill()
                proc.wait()
                raise subprocess.TimeoutExpired(program, timeout)
            if not mark and proc.poll() is not None:
                ready.unregister(ended)
                mark = unsent = b"end of run " + os.urandom(24).hex().encode()
            if unsent:
                try:
                    unsent = unsent[os.write(held, unsent):]
                except BlockingIOError:
                    pass
            # While the mark is not all written, come back soon to write the rest.
            events = ready.poll((min(left, 0.01) if unsent else left) * 1000)
            if any(fd == master for fd, _ in events):
                got += os.read(master, 65536)
        return proc.returncode, bytes(got[:-len(mark)]), b""
    finally:
        for fd in (slave, held, master, ended):
            if fd >= 0:
                os.close(fd)


def compare(x87, software, data, timeout, workdir, index):
    inp = os.path.join(workdir, "in%d" % index)
    with open(inp, "wb") as f:
        f.write(data)
    problems = []
    try:
        runs = {
            "file": [run_to_file(p, inp, os.path.join(workdir, "out%d" % index), timeout)
                     for p in (x87, software)],
            "terminal": [run_on_terminal(p, inp, timeout) for p in (x87, software)],
        }
    except subprocess.TimeoutExpired:
        return ["hang (over %ss)" % timeout]
    finally:
        for name in ("in%d", "out%d"):
            if os.path.exists(os.path.join(workdir, name % index)):
                os.unlink(os.path.join(workdir, name % index))
    for mode, (a, b) in runs.items():
        if a != b:
            problems.append("%s mode:\n  x87:      status %d, %r %r\n  software: status %d, %r %r"
                            % (mode, a[0], a[1][-400:], a[2][-200:], b[0], b[1][-400:],
                               b[2][-200:]))
    return problems


def compare_all(compare_one, inputs, jobs):
    """compare_one(data, index) for every input, jobs at a time: the (index, problem) pairs
    of every difference."""
    failures = []
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        futures = {pool.submit(compare_one, data, i): i for i, data in enumerate(inputs)}
        for fut in concurrent.futures.as_completed(futures):
            for problem in fut.result():
                failures.append((futures[fut], problem))
    return failures


def report(inputs, failures):
    """Prints the first differences and the count; the exit status of the run."""
    for index, problem in sorted(failures)[:20]:
        print("input %d: %r\n%s" % (index, inputs[index][:300], problem))
    failed = len({i for i, _ in failures})
    print("differential: %d passed, %d failed (both output modes)" % (len(inputs) - failed, failed))
    return 1 if failures else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("x87_program")
    ap.add_argument("software_program")
    robustness.add_run_options(ap, timeout=20.0)
    args = ap.parse_args()
    for program in (args.x87_program, args.software_program):
        if not os.access(program, os.X_OK):
            print("differential: no program at %s" % program)
            return 1

    inputs = robustness.dialogues(args.count, args.seed)
    with tempfile.TemporaryDirectory() as workdir:
        failures = compare_all(
            lambda data, i: compare(args.x87_program, args.software_program, data,
                                    args.timeout, workdir, i),
            inputs, args.jobs)
    return report(inputs, failures)

if __name__ == "__main__":
    sys.exit(main())
