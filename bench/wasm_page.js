// The page in headless Chromium and Firefox, served by a server that sends no special
// headers (Python's; the run by promise integration), and by web/serve.js with the run in
// its worker (?run=worker), for comparison: from the start of the page's load to the first prompt reaching its
// terminal, and from a line's Enter to the program's next output (the line handed to the
// line discipline as the terminal hands it a key; the time until the next prompt's bytes
// are sent to the terminal), over fresh loads of the page; medians and spread.
//
//   node bench/wasm_page.js [build directory] [loads]
'use strict';

const path = require('path');
const { spawn } = require('child_process');
const web = path.join(__dirname, '..', 'web');
const puppeteer = require(path.join(web, 'node_modules', 'puppeteer-core'));
const { start } = require(path.join(web, 'serve.js'));

function staticServer(folder) {
  const python = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((resolve) => {
    let text = '';
    python.stdout.on('data', (chunk) => {
      text += chunk;
      const port = /port (\d+)/.exec(text);
      if (port) resolve({ url: 'http://127.0.0.1:' + port[1] + '/', close: () => python.kill() });
    });
  });
}

const browsers = {
  chromium: () => puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
                                     args: process.geteuid() === 0 ? ['--no-sandbox'] : [] }),
  firefox: () => puppeteer.launch({ browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true }),
};

// In the page: types a line and waits (polling on the event loop's every turn) until the
// next prompt has gone to the terminal.
function enterToOutput(line) {
  const prompts = () => String.fromCharCode(...window.page.shown()).split('Enter complex number ').length;
  const before = prompts();
  const t0 = performance.now();
  window.page.term.input(line);
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      if (prompts() > before) resolve(performance.now() - t0);
      else channel.port2.postMessage(0);
    };
    channel.port2.postMessage(0);
  });
}

function spread(label, times) {
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  return `| ${label} | median ${median.toFixed(1)} ms (min ${times[0].toFixed(1)}, ` +
         `max ${times[times.length - 1].toFixed(1)}) |`;
}

async function main() {
  const build = process.argv[2] || 'build-wasm';
  const loads = Number(process.argv[3] || 20);
  const server = await staticServer(path.join(path.resolve(build), 'page'));
  const isolated = await new Promise((resolve) => start(build, 0, (s, url) => resolve({ s, url })));
  const sites = { '': server.url, ', worker': isolated.url + '?run=worker' };
  try {
    for (const [name, launch] of Object.entries(browsers)) for (const [how, url] of Object.entries(sites)) {
      const browser = await launch();
      const first = [];
      const enter = [];
      try {
        for (let i = 0; i < loads + 3; i++) {
          const page = await browser.newPage();
          await page.goto(url);
          await page.waitForFunction(() => document.body.dataset.firstOutput, { polling: 5 });
          const ms = Number(await page.evaluate(() => document.body.dataset.firstOutput));
          const typed = await page.evaluate(enterToOutput, '(1,2)\r');
          if (i >= 3) {  // the first loads warm the browser's caches
            first.push(ms);
            enter.push(typed);
          }
          await page.close();
        }
      } finally {
        await browser.close();
      }
      console.log(spread(name + how + ': page load to first prompt', first));
      console.log(spread(name + how + ': Enter to the next output', enter));
    }
  } finally {
    server.close();
    isolated.s.close();
  }
}

main();
