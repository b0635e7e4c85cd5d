#!/usr/bin/env python3
"""The page's dialogues (dialogues.json) typed into the native program at a pseudo-terminal.

Writes what the terminal shows, byte for byte, and the status as a shell gives it, into
terminal_bytes.json, which the page's tests compare with the page:

    web/tests/pty_reference.py <native complexcalc> [--check]

The terminal has the settings a pseudo-terminal is opened with, and UTF-8 input. Each
typed step is sent once the prompts before it have been written. With --check the file is
compared instead of written (status 1 on a difference).
"""
import json
import os
import pty
import select
import sys
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PROMPT = b'Enter complex number '
NAMED = {'Enter': b'\r', 'Backspace': b'\x7f', 'Tab': b'\t'}


def key_bytes(step):
    """The bytes a terminal sends for a step: {Enter}, {Backspace}, {Tab}, {Ctrl-X}."""
    out = b''
    while step:
        if step.startswith('{') and '}' in step[2:]:
            end = step.index('}', 2)
            name = step[1:end]
            step = step[end + 1:]
            out += NAMED[name] if name in NAMED else bytes([ord(name[-1].upper()) & 0x1f])
        else:
            out += step[0].encode()
            step = step[1:]
    return out


def read_some(master, wait):
    """What the terminal gives within wait seconds: b'' for nothing yet, None once the
    program's side is closed."""
    if not select.select([master], [], [], wait)[0]:
        return b''
    try:
        return os.read(master, 4096) or None
    except OSError:
        return None


def drain(master):
    out = b''
    while chunk := read_some(master, 0.01):
        out += chunk
    return out


def run(program, typed):
    pid, master = pty.fork()
    if pid == 0:
        attributes = termios.tcgetattr(0)
        attributes[0] |= getattr(termios, "IUTF8", 0o40000)
        termios.tcsetattr(0, termios.TCSANOW, attributes)
        os.execv(program, [program])
    # (the child: a failure above ends it with a trace on the terminal, which the table shows)
    shown = b''
    steps = [key_bytes(s) for s in typed]
    deadline = time.time() + 30  # guards a hang only: every dialogue ends the program
    while time.time() < deadline:
        if steps and shown.count(PROMPT) > len(typed) - len(steps):
            time.sleep(0.05)  # the program now waits in its read
            # Key by key, as typed: what each echoes is shown before the next comes (a
            # signal character throws away the echo still on its way).
            for key in steps.pop(0).decode('utf-8'):
                os.write(master, key.encode())
                time.sleep(0.01)
                shown += drain(master)
        chunk = read_some(master, 0.05)
        if chunk is None:
            break
        shown += chunk
    for _ in range(100):  # the end of the output comes just before the end of the process
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        time.sleep(0.01)
    if done == 0:  # still waiting: not a row's outcome
        os.kill(pid, 9)
        os.waitpid(pid, 0)
        return shown + b'<still running>', -1
    os.close(master)
    code = 128 + os.WTERMSIG(status) if os.WIFSIGNALED(status) else os.WEXITSTATUS(status)
    return shown, code


def main():
    program = sys.argv[1]
    with open(os.path.join(HERE, 'dialogues.json')) as f:
        dialogues = json.load(f)
    found = {name: dict(zip(('bytes', 'status'), run(program, d['typed'])))
             for name, d in dialogues.items()}
    found = {name: {'bytes': r['bytes'].decode('latin-1'), 'status': r['status']}
             for name, r in found.items()}
    path = os.path.join(HERE, 'terminal_bytes.json')
    if '--check' in sys.argv:
        with open(path) as f:
            kept = json.load(f)
        wrong = [name for name in found if kept.get(name) != found[name]]
        for name in wrong:
            print(name, 'differs:', json.dumps(found[name]))
        sys.exit(1 if wrong else 0)
    with open(path, 'w') as f:
        json.dump(found, f, indent=1, sort_keys=True)
        f.write('\n')


main()
