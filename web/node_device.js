// The program's devices under Node (src/platform/handles_wasm.cpp): the process's own
// handles, through Node's synchronous file calls. A handle another process left
// non-blocking answers EAGAIN where a blocking one would wait; Node has no wait on a
// handle, so the call sleeps a millisecond and tries again.
mergeInto(LibraryManager.library, {
  $calcHandles: {
    fs: null,
    nap: null,
    // Runs one call; on EAGAIN sleeps and runs it again. Other errors throw.
    retry: function (call) {
      for (;;) {
        try {
          return call();
        } catch (e) {
          if (e.code !== 'EAGAIN') throw e;
          if (!calcHandles.nap) calcHandles.nap = new Int32Array(new SharedArrayBuffer(4));
          Atomics.wait(calcHandles.nap, 0, 0, 1);
        }
      }
    },
    files: function () {
      if (!calcHandles.fs) calcHandles.fs = require('fs');
      return calcHandles.fs;
    },
  },
  // The run-time library's own writes (the last messages of a run) go the same way.
  fd_write__deps: ['calc_device_write'],
  fd_write: function (handle, vectors, count, written) {
    var total = 0;
    for (var i = 0; i < count; i++) {
      var from = HEAPU32[(vectors >> 2) + 2 * i];
      var n = HEAPU32[(vectors >> 2) + 2 * i + 1];
      for (var done = 0; done < n;) {
        var wrote = _calc_device_write(handle, from + done, n - done);
        if (wrote <= 0) break;
        done += wrote;
      }
      total += done;
      if (done < n) break;
    }
    HEAPU32[written >> 2] = total;
    return 0;
  },
  calc_device_read__deps: ['$calcHandles'],
  calc_device_read: function (handle, into, n) {
    try {
      return calcHandles.retry(() => calcHandles.files().readSync(handle, HEAPU8, into, n, null));
    } catch (e) {
      return -1;
    }
  },
  calc_device_write__deps: ['$calcHandles'],
  calc_device_write: function (handle, from, n) {
    try {
      return calcHandles.retry(() => calcHandles.files().writeSync(handle, HEAPU8, from, n));
    } catch (e) {
      return 0;
    }
  },
  // Node cannot move a handle's position: what the program read ahead of its last number
  // stays read for whoever reads the file after it.
  calc_device_seek: function (handle, offset) {},
  calc_device_is_character_device__deps: ['$calcHandles'],
  calc_device_is_character_device: function (handle) {
    try {
      return calcHandles.files().fstatSync(handle).isCharacterDevice() ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },
});
