#!/usr/bin/env python3
"""Random-dialogue robustness run.

Feeds the program seeded random inputs (well-formed and malformed complex numbers of every
shape and magnitude, white space of every kind, CR and CR LF line ends, byte 26, NUL and
high bytes, very long lines, truncations, empty input), stdout to a file, and checks every
run:

  - the exit status is 0, 1 or 3 (never a signal, never a hang: each run has a timeout);
  - stderr holds only the program's own report lines, each ending in CR LF, and a run
    with status 3 ends with a fault report and "Abnormal program termination";
  - stdout is a prefix of the fixed sequence of prompts and labels with values in the
    complex or real text form, and a run with status 0 wrote all of it;
  - no sanitizer report (it would break the stderr rule);
  - peak memory stays flat: no run needs more than the smallest run plus a margin.

With --memcheck every input runs under valgrind memcheck instead, and only its reports
count (the emulated unit computes in double precision and traps nothing).

With --emulator "COMMAND" each run goes through that command (a cross build's program under
qemu-user); the memory check is left out then, since it would measure the emulator.

Usage: robustness.py PROGRAM [--count N] [--seed S] [--jobs J] [--timeout T] [--memcheck]
                     [--emulator COMMAND]
Prints "N passed, N failed" and exits non-zero on any failure.
"""

import argparse
import concurrent.futures
import os
import random
import re
import shlex
import subprocess
import sys
import tempfile

PROMPT = "Enter complex number {} in the form (real,imag): "
REAL = r"-?[0-9]+(?:\.[0-9]+)?(?:e[-+][0-9]{2,3})?"
COMPLEX = r"\(" + REAL + ", " + REAL + r"\)"

# The fixed sequence: (literal, value pattern or None).
SEQUENCE = [
    (PROMPT.format("A"), None),
    (PROMPT.format("B"), None),
    ("A + B = ", COMPLEX), ("\r\n", None),
    ("A - B = ", COMPLEX), ("\r\n", None),
    ("A * B = ", COMPLEX), ("\r\n", None),
    ("A / B = ", COMPLEX), ("\r\n", None),
    ("A raised to the power B = ", COMPLEX), ("\r\n", None),
    (PROMPT.format("X"), None),
    ("square of X = ", COMPLEX), ("\r\n", None),
    ("square root of X = ", COMPLEX), ("\r\n", None),
    ("conjugate of X = ", COMPLEX), ("\r\n", None),
    ("absolute value of X = ", REAL), ("\r\n", None),
    ("reciprocal value of X = ", COMPLEX), ("\r\n", None),
]

FAULT_LINES = {
    "Floating point error: Domain.",
    "Floating point error: Divide by 0.",
    "Floating point error: Overflow.",
    "Divide error",
}
MATH_LINES = {"log: SING error", "log: OVERFLOW error", "exp: OVERFLOW error"}
END_LINES = {"Abnormal program termination", "Null pointer assignment"}
VALUE_CHARS = set("-0123456789.e+(), ")


def check_stdout(out, complete):
    """None when `out` is a prefix of the fixed sequence (all of it when `complete`)."""
    pos = 0
    for literal, pattern in SEQUENCE:
        rest = out[pos:]
        if not rest.startswith(literal):
            if literal.startswith(rest) and not complete:
                return None
            return "expected %r at offset %d, found %r" % (literal, pos, rest[:40])
        pos += len(literal)
        if pattern is None:
            continue
        m = re.match(pattern, out[pos:])
        if m:
            pos += m.end()
            continue
        tail = out[pos:]
        if not complete and len(tail) < 40 and set(tail) <= VALUE_CHARS:
            return None  # cut inside a value by the abnormal end
        return "bad value at offset %d: %r" % (pos, tail[:40])
    if pos != len(out):
        return "trailing output at offset %d: %r" % (pos, out[pos:pos + 40])
    return None


def check_stderr(err, status):
    if err and not err.endswith("\r\n"):
        return "stderr does not end in CR LF: %r" % err[-40:]
    lines = err.split("\r\n")[:-1] if err else []
    for line in lines:
        if line not in FAULT_LINES | MATH_LINES | END_LINES:
            return "foreign stderr line: %r" % line[:200]
    ends = [l for l in lines if l != "Null pointer assignment"]
    if "Null pointer assignment" in lines:
        return "the guard area changed"
    if status == 3:
        if len(ends) < 1 or ends[-1] not in ("Abnormal program termination", "Divide error"):
            return "status 3 without its end message: %r" % lines
        if ends[-1] == "Abnormal program termination" and (
                len(ends) < 2 or ends[-2] not in FAULT_LINES):
            return "abnormal end without a fault report: %r" % lines
        body = ends[:-2] if ends[-1] == "Abnormal program termination" else ends[:-1]
    else:
        body = ends
    for line in body:
        if line not in MATH_LINES:
            return "unexpected line before the end: %r" % line
    return None


# ---- input generation -------------------------------------------------------------------

SPECIAL_REALS = [
    "0", "-0", "+0", "0.0", "-0.0", ".5", "5.", "1e5", "1E-5", "1e+308", "1e308", "1e309",
    "-1e309", "1.7976931348623157e308", "1.7976931348623159e308", "2.2250738585072014e-308",
    "4.9e-324", "5e-324", "1e-320", "1e-400", "-1e-400", "1e-5000", "0e99999", "-0e-99999",
    "1e99999999999", "1e-99999999999", "123456789012345678901234567890", "1e200", "-1e200",
    "1e-200", "1e154", "1e-162", "709.78", "709.7822265625", "-708.39599609375", "400",
    "9007199254740992", "1e17", "-4", "3.14159265358979", "0.1", "2", "-1",
]
JUNK_REALS = ["", "-", "+", ".", "e5", "1e", "1e+", "inf", "nan", "0x1A", "- 5", "1..2", "--1"]


def random_digits(rng, n):
    return "".join(rng.choice("0123456789") for _ in range(n))


def random_real(rng):
    r = rng.random()
    if r < 0.3:
        return rng.choice(SPECIAL_REALS)
    if r < 0.4:
        return rng.choice(JUNK_REALS)
    sign = rng.choice(["", "", "-", "+"])
    if r < 0.45:  # thousands of digits: near or beyond the extended range
        body = rng.choice("123456789") + random_digits(rng, rng.choice([400, 4000, 4940, 6000]))
    elif r < 0.5:  # long runs of leading zeros or fraction digits
        body = "0" * rng.randint(1, 3000) + random_digits(rng, rng.randint(0, 20))
        if rng.random() < 0.5:
            body = "0." + body
    else:
        body = random_digits(rng, rng.randint(1, 20))
        if rng.random() < 0.5:
            body += "." + random_digits(rng, rng.randint(0, 20))
    if rng.random() < 0.4:
        body += rng.choice("eE") + rng.choice(["", "-", "+"]) + random_digits(
            rng, rng.choice([1, 2, 3, 4, 6, 12]))
    return sign + body


def white(rng):
    if rng.random() < 0.5:
        return ""
    return "".join(rng.choice([" ", "\t", "\n", "\r\n", "\v", "\f", "\r", "  "])
                   for _ in range(rng.randint(1, 4)))


def random_complex(rng):
    a, b = random_real(rng), random_real(rng)
    shape = rng.random()
    if shape < 0.45:
        text = "(" + white(rng) + a + white(rng) + "," + white(rng) + b + white(rng) + ")"
    elif shape < 0.6:
        text = "(" + a + ")"
    elif shape < 0.75:
        text = a
    else:  # malformed shapes
        text = rng.choice(["(%s %s)", "(,%s)%s", "(%s,%s", "%s,%s", "((%s,%s))", "(%s;%s)",
                           "%s)%s", "(%s,%s]"]) % (a, b)
    return white(rng) + text


def mutate(rng, data):
    r = rng.random()
    if r < 0.15 and data:  # truncation at any point
        return data[:rng.randint(0, len(data))]
    if r < 0.25:  # byte 26 somewhere
        i = rng.randint(0, len(data))
        return data[:i] + b"\x1a" + data[i:]
    if r < 0.35:  # NUL and high bytes
        i = rng.randint(0, len(data))
        return data[:i] + bytes(rng.choice([0, 128, 200, 255, 13]) for _ in range(3)) + data[i:]
    if r < 0.4:  # a very long line of blanks or junk
        return b" " * rng.randint(1000, 20000) + data
    if r < 0.42:
        return b""
    return data


# The dialogues whose paths matter most: every fault, every report, every input shape.
CURATED = [
    b"", b"(1,2)\n(3,4)\n(3,4)\n", b"(0,0)\n(2,0)\n(3,0)\n", b"(0,0)\n(-1,0)\n(0,0)\n",
    b"(1,2)\n(0,0)\n", b"(1,0)\n(1e-200,1e-200)\n", b"(1,0)\n(1e200,1e200)\n",
    b"1\n1\n(1e200,0)\n", b"(10,0)\n(400,0)\n(-4,0)\n", b"(2,0)\n(0,1e17)\n",
    b"1,2\n(3,4\n(-4,-0)\n", b"\x1a", b"(1\r\n,2)\r\n5\x1a9\n", b"1" * 5000 + b"\n",
    b"(1e-400,-0e999)\n(1e309,4.9e-324)\n(.5,5.)\n",
]


def random_input(rng):
    parts = [random_complex(rng) + rng.choice(["\n", "\r\n", " ", "\n\n"]) for _ in range(3)]
    return mutate(rng, "".join(parts).encode("latin-1"))


# ---- running ----------------------------------------------------------------------------

def run_one(program, data, timeout, workdir, index, memcheck, emulator=""):
    inp = os.path.join(workdir, "in%d" % index)
    out = os.path.join(workdir, "out%d" % index)
    log = os.path.join(workdir, "vg%d" % index)
    with open(inp, "wb") as f:
        f.write(data)
    command = shlex.split(emulator) + [program]
    if memcheck:
        command = ["valgrind", "-q", "--error-exitcode=97", "--log-file=" + log, program]
    with open(inp, "rb") as fin, open(out, "wb") as fout:
        proc = subprocess.Popen(command, stdin=fin, stdout=fout, stderr=subprocess.PIPE)
        try:
            _, err = proc.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.communicate()
            return "hang (over %ss)" % timeout, 0
    with open(out, "rb") as f:
        stdout = f.read().decode("latin-1")
    os.unlink(inp)
    os.unlink(out)
    status = proc.returncode
    if memcheck:
        # The emulated unit keeps no 80-bit precision and traps nothing, so only memory
        # errors count here, not the bytes.
        with open(log) as f:
            report = f.read()
        os.unlink(log)
        return ("memcheck: " + report[:2000] if report or status == 97 else None), 0
    if status not in (0, 1, 3):
        return "exit status %d" % status, 0
    err = err.decode("latin-1")
    problem = check_stderr(err, status) or check_stdout(stdout, status in (0, 1))
    return problem, 0


def fixed_layout():
    """The command prefix that turns address-space randomisation off, where the kernel
    allows it: the memory figures of repeated runs then differ less."""
    try:
        if subprocess.run(["setarch", "-R", "true"], stderr=subprocess.DEVNULL).returncode == 0:
            return ["setarch", "-R"]
    except OSError:
        pass
    return []


def peak_rss_kib(program, data, workdir, index, prefix=()):
    """Runs once more under /usr/bin/time for the child's own peak resident size (a child
    started straight from this interpreter would count the interpreter's memory too)."""
    inp = os.path.join(workdir, "m%d" % index)
    with open(inp, "wb") as f:
        f.write(data)
    with open(inp, "rb") as fin, open(inp + ".out", "wb") as fout:
        subprocess.run([*prefix, "/usr/bin/time", "-f", "%M", "-o", inp + ".rss", program],
                       stdin=fin, stdout=fout, stderr=subprocess.DEVNULL)
    with open(inp + ".rss") as f:
        rss = int(f.read().split()[-1])
    for suffix in ("", ".out", ".rss"):
        os.unlink(inp + suffix)
    return rss


def add_run_options(ap, timeout):
    """The options every run over the dialogues takes: how many, from which seed, how many
    at once, and how long one may take (seconds)."""
    ap.add_argument("--count", type=int, default=2000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--timeout", type=float, default=timeout)


def dialogues(count, seed):
    """The curated inputs first, then seeded random ones up to count in all."""
    rng = random.Random(seed)
    return CURATED + [random_input(rng) for _ in range(max(0, count - len(CURATED)))]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    add_run_options(ap, timeout=20.0)
    ap.add_argument("--memory-samples", type=int, default=40)
    ap.add_argument("--memory-baseline-runs", type=int, default=5)
    ap.add_argument("--memory-margin-kib", type=int, default=1024)
    ap.add_argument("--emulator", default="",
                    help="a command to run the program with (a cross build under qemu-user)")
    ap.add_argument("--memcheck", action="store_true",
                    help="run each input under valgrind memcheck; check only for its reports")
    args = ap.parse_args()

    inputs = dialogues(args.count, args.seed)
    failures = []
    with tempfile.TemporaryDirectory() as workdir:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            futures = {pool.submit(run_one, args.program, data, args.timeout, workdir, i,
                                   args.memcheck, args.emulator): i
                       for i, data in enumerate(inputs)}
            for fut in concurrent.futures.as_completed(futures):
                problem, _ = fut.result()
                if problem:
                    failures.append((futures[fut], problem))

        # Peak memory: the empty input against the largest inputs of the run. One run's
        # figure moves by up to about 300 KiB with the C library's pages that happen to be
        # faulted in, so the baseline is the largest of several runs of the empty input,
        # every measured run has the same address-space layout where the kernel allows it,
        # and the margin is well above that spread.
        base, worst, sample = 0, (0, -1), []
        if (args.memory_samples > 0 and os.access("/usr/bin/time", os.X_OK)
                and not args.memcheck and not args.emulator):
            prefix = fixed_layout()
            sample = sorted(range(len(inputs)), key=lambda i: -len(inputs[i]))
            sample = sample[:args.memory_samples]
            base = max(peak_rss_kib(args.program, b"", workdir, -1 - k, prefix)
                       for k in range(args.memory_baseline_runs))
            worst = max((peak_rss_kib(args.program, inputs[i], workdir, i, prefix), i)
                        for i in sample)
        if worst[0] > base + args.memory_margin_kib:
            failures.append((worst[1], "peak RSS %d KiB against %d KiB for empty input"
                             % (worst[0], base)))

    for index, problem in sorted(failures)[:20]:
        print("input %d: %s\n  input bytes: %r" % (index, problem, inputs[index][:300]))
    if sample:
        print("peak RSS: at most %d KiB over %d runs of the empty input, at most %d KiB over"
              " the %d largest inputs (margin %d KiB)"
              % (base, args.memory_baseline_runs, worst[0], len(sample), args.memory_margin_kib))
    name = "memcheck" if args.memcheck else "robustness"
    print("%s: %d passed, %d failed" % (name, len(inputs) - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
