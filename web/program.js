// The program's module and its imports, shared by the page and the worker (worker.js):
// the four operations of a device, the run-time library's own writes, its signal handler
// call and the end of the run. All three handles are the terminal, a character device.
'use strict';

class ProgramExit {
  constructor(status) { this.status = status; }
}

// memory(): the instance's memory; read(handle, into, n) and write(handle, bytes) are the
// host's (read may be a suspending function); table(): the instance's function table.
function programImports(memory, table, read, write) {
  const put = (handle, from, n) => {
    if (handle !== 1 && handle !== 2) return 0;
    write(handle, new Uint8Array(memory().buffer, from, n).slice());
    return n;
  };
  return {
    env: {
      calc_device_read: read,
      calc_device_write: put,
      calc_device_seek: () => {},
      calc_device_is_character_device: (handle) => (handle >= 0 && handle <= 2 ? 1 : 0),
      __call_sighandler: (handler, signal) => table().get(handler)(signal),
      // The run-time library waits on a handle only after a write that would block, which
      // these never do: every handle is ready.
      __syscall_poll: (handles, count) => count,
    },
    wasi_snapshot_preview1: {
      // The run-time library's writes: a list of (address, length) pairs.
      fd_write: (handle, vectors, count, written) => {
        const words = new Uint32Array(memory().buffer);
        let total = 0;
        for (let i = 0; i < count; i++) {
          total += put(handle, words[(vectors >> 2) + 2 * i], words[(vectors >> 2) + 2 * i + 1]);
        }
        words[written >> 2] = total;
        return 0;
      },
      proc_exit: (status) => { throw new ProgramExit(status); },
    },
  };
}

// Copies the first delivered line (or as much of it as fits) into the program's memory;
// an empty line is the end of input, counted once. Returns the bytes read.
function takeLine(lines, memory, into, n) {
  const line = lines[0];
  const k = Math.min(n, line.length);
  new Uint8Array(memory.buffer, into, k).set(line.subarray(0, k));
  if (k === line.length) lines.shift();
  else lines[0] = line.subarray(k);
  return k;
}

if (typeof module !== 'undefined') module.exports = { ProgramExit, programImports, takeLine };
