// The page's server: each file it serves comes with the isolation headers and its type;
// anything else, a path that climbs out included, is not found.
'use strict';

const assert = require('assert');
const http = require('http');
const { start } = require('../serve.js');

function get(url) {
  return new Promise((resolve, reject) => {
    http.get(url, (response) => {
      let size = 0;
      response.on('data', (chunk) => { size += chunk.length; });
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, size }));
    }).on('error', reject);
  });
}

const rows = [
  // The page itself, at the root and by name.
  ['', 200, 'text/html; charset=utf-8'],
  ['index.html', 200, 'text/html; charset=utf-8'],
  // Its scripts and the program's module, with the type a streaming compile needs.
  ['worker.js', 200, 'text/javascript; charset=utf-8'],
  ['complexcalc-page.wasm', 200, 'application/wasm'],
  // The terminal's files, from the installed package.
  ['xterm/lib/xterm.js', 200, 'text/javascript; charset=utf-8'],
  ['xterm/css/xterm.css', 200, 'text/css; charset=utf-8'],
  // Nothing else: not the server's own source, not a path out of the folder.
  ['serve.js', 404, 'text/plain'],
  ['../CMakeLists.txt', 404, 'text/plain'],
  ['%2e%2e/CMakeLists.txt', 404, 'text/plain'],
  ['xterm/package.json', 404, 'text/plain'],
];

start(process.argv[2], 0, async (server, url) => {
  try {
    for (const [path, status, type] of rows) {
      const r = await get(url + path);
      assert.strictEqual(r.status, status, path);
      assert.strictEqual(r.headers['content-type'], type, path);
      if (status === 200) {
        assert.strictEqual(r.headers['cross-origin-opener-policy'], 'same-origin', path);
        assert.strictEqual(r.headers['cross-origin-embedder-policy'], 'require-corp', path);
        assert.ok(r.size > 0, path);
      }
    }
    console.log(rows.length + ' paths as expected');
  } catch (e) {
    console.log(e.message);
    process.exitCode = 1;
  } finally {
    server.close();
  }
});
