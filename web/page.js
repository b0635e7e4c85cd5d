// The page: a terminal on which the program runs. The program runs in a worker
// (worker.js), whose reads wait for what the terminal delivers; this side is the
// terminal's line discipline, as a system's would be in canonical mode: what is typed is
// echoed, Backspace takes back the last character, Enter ends the line (delivered with a
// line feed), Ctrl-D delivers the line so far without one (at the start of a line: the end
// of input). The program's output is shown as it comes; the end of the run shows its status.
'use strict';

const term = new Terminal({ cols: 80, rows: 24, convertEol: false, cursorBlink: true });
term.open(document.getElementById('terminal'));
term.focus();
const status = document.getElementById('status');

// The input channel: control[0] holds the length of the chunk in `bytes` that waits for
// the worker (0: none; -1: the end of input). The worker takes a chunk whole, sets 0 and
// says so; the next line then follows.
const capacity = 4096;
const shared = new SharedArrayBuffer(8 + capacity);
const control = new Int32Array(shared, 0, 2);
const bytes = new Uint8Array(shared, 8);
const lines = [];  // delivered, not yet handed to the worker: byte arrays, or null for an end
let line = [];     // being typed: its characters
let running = true;

function handOver() {
  if (lines.length === 0 || Atomics.load(control, 0) !== 0) return;
  const chunk = lines.shift();
  if (chunk === null) {
    Atomics.store(control, 0, -1);
  } else {
    const n = Math.min(chunk.length, capacity);
    bytes.set(chunk.subarray(0, n));
    if (n < chunk.length) lines.unshift(chunk.subarray(n));
    Atomics.store(control, 0, n);
  }
  Atomics.notify(control, 0);
}

function deliver(chunk) {
  lines.push(chunk);
  handOver();
}

const encoder = new TextEncoder();

// Backspace takes back a whole character, however many bytes it has in UTF-8.
function key(c) {
  if (c === '\r' || c === '\n') {
    term.write('\r\n');
    deliver(encoder.encode(line.join('') + '\n'));
    line = [];
  } else if (c === '\x7f' || c === '\b') {
    if (line.length > 0) {
      line.pop();
      term.write('\b \b');
    }
  } else if (c === '\x04') {
    deliver(line.length > 0 ? encoder.encode(line.join('')) : null);
    line = [];
  } else if (c >= ' ' || c === '\t') {
    term.write(c);
    line.push(c);
  }
}

term.onData((data) => {
  if (!running) return;
  for (const c of data) key(c);
});

function fromWorker(m) {
  if (m.output) {
    // When the first output (the first prompt) reached the page: for the benchmark.
    if (!document.body.dataset.firstOutput) document.body.dataset.firstOutput = performance.now();
    term.write(m.output);
  } else if (m.taken) {
    handOver();
  } else if ('exit' in m) {
    running = false;
    status.textContent = 'The run ended with status ' + m.exit + '.';
    document.body.dataset.status = m.exit;
  } else if (m.failed) {
    running = false;
    status.textContent = 'The program could not run: ' + m.failed;
    document.body.dataset.failed = m.failed;
  }
}

// The worker was started before the terminal's script loaded (start.js).
for (const m of workerMessages.splice(0)) fromWorker(m);
programWorker.onmessage = (event) => fromWorker(event.data);
programWorker.postMessage({ shared: shared });
status.textContent = 'Running.';
