// The program in a worker, for a browser without JavaScript promise integration on a page
// that is cross-origin isolated (web/serve.js sends the headers): a read waits
// (Atomics.wait) until the page hands over a line through shared memory.
'use strict';

importScripts('program.js');

let control, bytes, instance;
const lines = [];  // taken from the page, not yet read by the program

// control[0]: the length of the line that waits in `bytes` (0: none; -1: an end of input).
function waitForLine() {
  postMessage({ waiting: true });
  Atomics.wait(control, 0, 0);
  const size = Atomics.load(control, 0);
  lines.push(size === -1 ? new Uint8Array(0) : bytes.slice(0, size));
  Atomics.store(control, 0, 0);
  postMessage({ taken: true });
}

function read(handle, into, n) {
  if (handle !== 0) return -1;
  if (lines.length === 0) waitForLine();
  return takeLine(lines, instance.exports.memory, into, n);
}

onmessage = async (event) => {
  control = new Int32Array(event.data.shared, 0, 2);
  bytes = new Uint8Array(event.data.shared, 8);
  try {
    instance = await WebAssembly.instantiate(event.data.module, programImports(
        () => instance.exports.memory, () => instance.exports.__indirect_function_table, read,
        (handle, output) => postMessage({ output })));
    try {
      instance.exports._start();
      postMessage({ exit: 0 });
    } catch (e) {
      if (!(e instanceof ProgramExit)) throw e;
      postMessage({ exit: e.status });
    }
  } catch (e) {
    postMessage({ failed: String(e) });
  }
};
