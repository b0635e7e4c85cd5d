// One run of the program on the page. The program reads with blocking calls; a page may
// not block, so a read waits in one of two ways:
//   - JavaScript promise integration: the read is a suspending import, the program's
//     start a promising export; a read that finds no line suspends the program until the
//     terminal delivers one. Needs nothing from the server, and no threads.
//   - a worker (worker.js) that waits on shared memory, for a browser without it; shared
//     memory needs a cross-origin isolated page (web/serve.js sends the two headers).
// Both take the same module and give the same bytes.
//
// events: { output(bytes), waiting(), exit(status), failed(message) }: waiting when a read
// finds no line and the program waits for one. A run ended from outside
// (an interrupt) reports nothing more.
'use strict';

const promiseIntegration = typeof WebAssembly.Suspending === 'function' &&
                           typeof WebAssembly.promising === 'function';

class Killed {}

class SuspendingRun {
  constructor(module, events) {
    this.events = events;
    this.lines = [];  // delivered by the terminal, not yet read: byte arrays
    this.wake = null;  // the suspended read's continuation
    this.over = false;
    this.start(module);
  }

  async start(module) {
    let instance;
    const read = new WebAssembly.Suspending(async (handle, into, n) => {
      if (handle !== 0) return -1;
      while (this.lines.length === 0) {
        this.events.waiting();
        await new Promise((resolve) => { this.wake = resolve; });
        if (this.over) throw new Killed();
      }
      return takeLine(this.lines, instance.exports.memory, into, n);
    });
    try {
      instance = await WebAssembly.instantiate(module, programImports(
          () => instance.exports.memory, () => instance.exports.__indirect_function_table, read,
          (handle, bytes) => this.events.output(bytes)));
      const main = WebAssembly.promising(instance.exports._start);
      await main();
      this.finish(0);
    } catch (e) {
      if (e instanceof ProgramExit) this.finish(e.status);
      else if (!(e instanceof Killed)) this.fail(String(e));
    }
  }

  finish(status) {
    if (this.over) return;
    this.over = true;
    this.events.exit(status);
  }

  fail(message) {
    if (this.over) return;
    this.over = true;
    this.events.failed(message);
  }

  deliver(line) {
    this.lines.push(line);
    this.resume();
  }

  resume() {
    const wake = this.wake;
    this.wake = null;
    if (wake) wake();
  }

  // What waits unread is thrown away (a signal character flushes it).
  drop() { this.lines = []; }

  // Ends the run where it waits: the suspended read unwinds the program.
  kill() {
    this.over = true;
    this.resume();
  }
}

class WorkerRun {
  constructor(module, events) {
    this.events = events;
    this.lines = [];
    this.over = false;
    // control[0] holds the length of the line in `bytes` that waits for the worker (0: none;
    // -1: the end of input). The worker takes a line whole, sets 0 and says so.
    this.capacity = 4096;
    const shared = new SharedArrayBuffer(8 + this.capacity);
    this.control = new Int32Array(shared, 0, 2);
    this.bytes = new Uint8Array(shared, 8);
    this.worker = new Worker('worker.js');
    this.worker.onmessage = (event) => this.message(event.data);
    this.worker.postMessage({ shared, module });
  }

  message(m) {
    if (this.over) return;
    if (m.output) this.events.output(m.output);
    else if (m.waiting) this.events.waiting();
    else if (m.taken) this.handOver();
    else if ('exit' in m) this.end(() => this.events.exit(m.exit));
    else if (m.failed) this.end(() => this.events.failed(m.failed));
  }

  end(report) {
    this.over = true;
    this.worker.terminate();
    report();
  }

  handOver() {
    if (this.lines.length === 0 || Atomics.load(this.control, 0) !== 0) return;
    const line = this.lines.shift();
    const n = Math.min(line.length, this.capacity);
    this.bytes.set(line.subarray(0, n));
    if (n < line.length) this.lines.unshift(line.subarray(n));
    Atomics.store(this.control, 0, line.length === 0 ? -1 : n);
    Atomics.notify(this.control, 0);
  }

  deliver(line) {
    this.lines.push(line);
    this.handOver();
  }

  drop() { this.lines = []; }

  kill() {
    this.over = true;
    this.worker.terminate();
  }
}

// The way this browser and page allow; null when neither (with the reason).
function runKind(forced) {
  if (forced === 'worker' || (!promiseIntegration && self.crossOriginIsolated)) {
    return self.crossOriginIsolated ? WorkerRun : null;
  }
  return promiseIntegration ? SuspendingRun : null;
}
