// The page's server: each file it serves comes with its type and the isolation headers,
// HEAD with GET's headers; anything else, a path that climbs out included, is not found;
// a target it cannot parse gets 400 and the server goes on answering.
'use strict';

const assert = require('assert');
const http = require('http');
const net = require('net');
const { start } = require('../serve.js');

function request(url, method = 'GET') {
  return new Promise((resolve, reject) => {
    http.request(url, { method }, (response) => {
      let size = 0;
      response.on('data', (chunk) => { size += chunk.length; });
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, size }));
    }).on('error', reject).end();
  });
}

// Sends a request line as it stands (no client would send most of these) and gives back
// the status of the answer, or 0 when the connection closed without one.
function raw(port, target) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => {
      socket.write('GET ' + target + ' HTTP/1.1\r\nHost: page\r\nConnection: close\r\n\r\n');
    });
    let text = '';
    socket.on('data', (chunk) => { text += chunk; });
    socket.on('end', () => resolve(Number((/^HTTP\/1\.1 (\d+)/.exec(text) || [0, 0])[1])));
    socket.on('error', reject);
  });
}

const js = 'text/javascript; charset=utf-8';
const rows = [
  // The page itself, at the root and by name.
  ['', 200, 'text/html; charset=utf-8'],
  ['index.html', 200, 'text/html; charset=utf-8'],
  // Its scripts and the program's module, with the type a streaming compile needs, and
  // the module as a script for the page opened from its file.
  ['worker.js', 200, js],
  ['complexcalc-page.wasm', 200, 'application/wasm'],
  ['complexcalc-page.wasm.js', 200, js],
  // The terminal's files.
  ['xterm.js', 200, js],
  ['xterm.css', 200, 'text/css; charset=utf-8'],
  // A query does not change the file.
  ['?run=worker', 200, 'text/html; charset=utf-8'],
  // Nothing else: not the server's own source, not a path out of the folder.
  ['serve.js', 404, 'text/plain; charset=utf-8'],
  ['../CMakeLists.txt', 404, 'text/plain; charset=utf-8'],
  ['%2e%2e/CMakeLists.txt', 404, 'text/plain; charset=utf-8'],
  ['%2fetc%2fpasswd', 404, 'text/plain; charset=utf-8'],
  ['constructor', 404, 'text/plain; charset=utf-8'],
];

// Targets that are not URLs, or whose path is no text: each gets 400.
const malformed = [
  '//[/',                          // an address in brackets never closed
  'http://[::1/',                  // the same, after a scheme
  'http://[zz]/',                  // not an IPv6 address
  'http://[1:2:3:4:5:6:7:8:9]/',   // an IPv6 address of nine groups
  'http://a:99999/',               // a port beyond 65535
  'http://a:-1/',                  // a negative port
  '//a:b/',                        // a port that is no number
  'http://%zz/',                   // a broken escape in the host
  'http://a%00/',                  // a NUL in the host
  '//%/',                          // a lone % as the host
  'http://999.1.1.1/',             // an IPv4 address with a part beyond 255
  'http://1.2.3.4.5/',             // an IPv4 address of five parts
  '/%zz',                          // a broken escape in the path
  '/%',                            // an escape cut short
  '/%e9',                          // an escape that is no UTF-8
  '/\x01',                         // a control character (the parser refuses it)
  'http://a b/',                   // a blank in the target (the parser refuses it)
];

start(process.argv[2], 0, async (server, url) => {
  try {
    for (const [path, status, type] of rows) {
      const r = await request(url + path);
      assert.strictEqual(r.status, status, path);
      assert.strictEqual(r.headers['content-type'], type, path);
      assert.strictEqual(r.headers['x-content-type-options'], 'nosniff', path);
      if (status === 200) {
        assert.strictEqual(r.headers['cross-origin-opener-policy'], 'same-origin', path);
        assert.strictEqual(r.headers['cross-origin-embedder-policy'], 'require-corp', path);
        assert.ok(r.size > 0, path);
        assert.strictEqual(Number(r.headers['content-length']), r.size, path);
        // HEAD: the same headers (but the date), no body.
        const head = await request(url + path, 'HEAD');
        delete head.headers.date;
        delete r.headers.date;
        assert.deepStrictEqual(head.headers, r.headers, 'HEAD ' + path);
        assert.strictEqual(head.size, 0, 'HEAD ' + path);
      }
    }
    const post = await request(url, 'POST');
    assert.strictEqual(post.status, 405);
    assert.strictEqual(post.headers.allow, 'GET, HEAD');
    const port = server.address().port;
    for (const target of malformed) assert.strictEqual(await raw(port, target), 400, JSON.stringify(target));
    assert.strictEqual((await request(url)).status, 200, 'a good request after the malformed ones');
    console.log(rows.length + ' paths, ' + malformed.length + ' malformed targets as expected');
  } catch (e) {
    console.log(e.message);
    process.exitCode = 1;
  } finally {
    server.close();
  }
});
