// The page's server: the page, the program's module from a build directory and the
// terminal's files, with the two headers that make the page cross-origin isolated (its
// worker waits on shared memory, which a browser gives only to such pages). Nothing else
// is served, and nothing from the network is needed.
//
//   node web/serve.js <build directory> [port]    (port 0: any free one; printed)
'use strict';

const http = require('http');
const fs = require('fs');
const path = require('path');

const here = __dirname;
const xterm = path.join(here, 'node_modules', '@xterm', 'xterm');

function routes(build) {
  return {
    '/': path.join(here, 'index.html'),
    '/index.html': path.join(here, 'index.html'),
    '/start.js': path.join(here, 'start.js'),
    '/page.js': path.join(here, 'page.js'),
    '/worker.js': path.join(here, 'worker.js'),
    '/complexcalc-page.wasm': path.join(build, 'complexcalc-page.wasm'),
    '/xterm/lib/xterm.js': path.join(xterm, 'lib', 'xterm.js'),
    '/xterm/css/xterm.css': path.join(xterm, 'css', 'xterm.css'),
  };
}

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
};

function start(build, port, done) {
  const files = routes(path.resolve(build));
  const server = http.createServer((request, response) => {
    const file = files[new URL(request.url, 'http://page').pathname];
    if (request.method !== 'GET' || !file) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' });
        response.end('not found\n');
        return;
      }
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)],
        'Cross-Origin-Opener-Policy': 'same-origin',
        'Cross-Origin-Embedder-Policy': 'require-corp',
        'Cache-Control': 'no-store',
      });
      response.end(body);
    });
  });
  server.listen(port, '127.0.0.1', () => done(server, 'http://127.0.0.1:' + server.address().port + '/'));
  return server;
}

module.exports = { start };

if (require.main === module) {
  const build = process.argv[2] || 'build-wasm';
  const port = Number(process.argv[3] || 8080);
  start(build, port, (server, url) => console.log('The calculator is at ' + url));
}
