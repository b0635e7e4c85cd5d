// A server for the page that sends the two headers which make it cross-origin isolated:
// needed only by a browser without JavaScript promise integration, whose run waits in a
// worker on shared memory (run.js). Any static server will do for the others. It serves
// the page's folder of a build (<build directory>/page) and nothing else; a request it
// cannot parse gets 400, never ends it.
//
//   node web/serve.js <build directory> [port]    (port 0: any free one; printed)
'use strict';

const http = require('http');
const fs = require('fs');
const path = require('path');

// The page's files, each with its type.
const files = {
  'index.html': 'text/html; charset=utf-8',
  'xterm.css': 'text/css; charset=utf-8',
  'complexcalc-page.wasm': 'application/wasm',
};
for (const script of ['start.js', 'xterm.js', 'tty.js', 'program.js', 'run.js', 'page.js',
                      'worker.js', 'complexcalc-page.wasm.js']) {
  files[script] = 'text/javascript; charset=utf-8';
}

// The file a request's target names, or null; undefined when the target is not one.
function fileOf(target) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(target, 'http://page').pathname);
  } catch (e) {
    return undefined;
  }
  const name = pathname === '/' ? 'index.html' : pathname.slice(1);
  return Object.hasOwn(files, name) ? name : null;
}

function answer(response, status, headers, body) {
  response.writeHead(status, { 'X-Content-Type-Options': 'nosniff', ...headers });
  response.end(body);
}

function start(build, port, done) {
  const folder = path.join(path.resolve(build), 'page');
  const server = http.createServer((request, response) => {
    const name = fileOf(request.url);
    const plain = { 'Content-Type': 'text/plain; charset=utf-8' };
    if (name === undefined) return answer(response, 400, plain, 'bad request\n');
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      return answer(response, 405, { ...plain, Allow: 'GET, HEAD' }, 'method not allowed\n');
    }
    if (name === null) return answer(response, 404, plain, 'not found\n');
    fs.readFile(path.join(folder, name), (error, body) => {
      if (error) return answer(response, 404, plain, 'not found\n');
      answer(response, 200, {
        'Content-Type': files[name],
        'Content-Length': body.length,
        'Cross-Origin-Opener-Policy': 'same-origin',
        'Cross-Origin-Embedder-Policy': 'require-corp',
        'Cache-Control': 'no-store',
      }, request.method === 'HEAD' ? undefined : body);
    });
  });
  // A request the parser refuses: 400 where the socket still takes it.
  server.on('clientError', (error, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else socket.destroy();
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
