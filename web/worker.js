// The program in a worker: its module's imports are its devices and the end of the run.
// A read waits (Atomics.wait) until the page's terminal delivers a line; writes go to the
// page as they are made. All three handles are the terminal, a character device.
'use strict';

let control, bytes, memory, table;
let pending = new Uint8Array(0);  // taken from the page, not yet read by the program
let ended = false;

class Exit {
  constructor(status) { this.status = status; }
}

function read(handle, into, n) {
  if (handle !== 0) return -1;
  while (pending.length === 0 && !ended) {
    Atomics.wait(control, 0, 0);
    const size = Atomics.load(control, 0);
    if (size === -1) ended = true;
    else pending = bytes.slice(0, size);
    Atomics.store(control, 0, 0);
    postMessage({ taken: true });
  }
  if (pending.length === 0) {
    ended = false;  // the end of input counts once, as at a terminal
    return 0;
  }
  const k = Math.min(n, pending.length);
  new Uint8Array(memory.buffer, into, k).set(pending.subarray(0, k));
  pending = pending.subarray(k);
  return k;
}

function write(handle, from, n) {
  if (handle !== 1 && handle !== 2) return 0;
  postMessage({ output: new Uint8Array(memory.buffer, from, n).slice() });
  return n;
}

// The run-time library's own writes: a list of (address, length) pairs.
function fdWrite(handle, vectors, count, written) {
  const words = new Uint32Array(memory.buffer);
  let total = 0;
  for (let i = 0; i < count; i++) {
    total += write(handle, words[(vectors >> 2) + 2 * i], words[(vectors >> 2) + 2 * i + 1]);
  }
  words[written >> 2] = total;
  return 0;
}

const imports = {
  env: {
    calc_device_read: read,
    calc_device_write: write,
    calc_device_seek: () => {},
    calc_device_is_character_device: (handle) => (handle >= 0 && handle <= 2 ? 1 : 0),
    __call_sighandler: (handler, signal) => table.get(handler)(signal),
    // The run-time library waits on a handle only after a write that would block, which
    // these never do: every handle is ready.
    __syscall_poll: (handles, count) => count,
  },
  wasi_snapshot_preview1: {
    fd_write: fdWrite,
    proc_exit: (status) => { throw new Exit(status); },
  },
};

// The module is fetched and compiled at once, while the page sets up its terminal; it runs
// when the page hands over the input channel.
const compiled = WebAssembly.compileStreaming(fetch('complexcalc-page.wasm'));

onmessage = async (event) => {
  control = new Int32Array(event.data.shared, 0, 2);
  bytes = new Uint8Array(event.data.shared, 8);
  try {
    const instance = await WebAssembly.instantiate(await compiled, imports);
    memory = instance.exports.memory;
    table = instance.exports.__indirect_function_table;
    try {
      instance.exports._start();
      postMessage({ exit: 0 });
    } catch (e) {
      if (!(e instanceof Exit)) throw e;
      postMessage({ exit: e.status });
    }
  } catch (e) {
    postMessage({ failed: String(e) });
  }
};
