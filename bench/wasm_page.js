// The page in headless Chromium: from the start of the page's load to the first prompt on
// its terminal, over fresh loads of the page; prints the median and the spread.
//
//   node bench/wasm_page.js [build directory] [loads]
'use strict';

const path = require('path');
const web = path.join(__dirname, '..', 'web');
const puppeteer = require(path.join(web, 'node_modules', 'puppeteer-core'));
const { start } = require(path.join(web, 'serve.js'));

async function main() {
  const build = process.argv[2] || 'build-wasm';
  const loads = Number(process.argv[3] || 20);
  const server = await new Promise((resolve) => start(build, 0, (s, url) => resolve({ s, url })));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: process.geteuid() === 0 ? ['--no-sandbox'] : [],
  });
  const times = [];
  try {
    for (let i = 0; i < loads + 3; i++) {
      const page = await browser.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => document.body.dataset.firstOutput, { polling: 5 });
      const ms = Number(await page.evaluate(() => document.body.dataset.firstOutput));
      if (i >= 3) times.push(ms);  // the first loads warm the browser's caches
      await page.close();
    }
  } finally {
    await browser.close();
    server.s.close();
  }
  times.sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  console.log(`| page load to first prompt | median ${at(0.5).toFixed(0)} ms | ` +
              `min ${times[0].toFixed(0)} ms, max ${times[times.length - 1].toFixed(0)} ms |`);
}

main();
