// The README's two pictures of the page, made from the page itself in headless Chromium:
// at a desktop's width at the end of the sample dialogue, and at a phone's (390 px).
//
//   node web/screenshots.js <build directory> [folder]     (default: web/screenshots)
'use strict';

const path = require('path');
const puppeteer = require('puppeteer-core');
const { start } = require('./serve.js');

const sample = ['(1,2)', '(3,4)', '(3,4)'];
const views = [
  { name: 'desktop.png', width: 900, height: 820 },
  { name: 'phone.png', width: 390, height: 844, deviceScaleFactor: 1 },
];

async function main() {
  const [build, folder = path.join(__dirname, 'screenshots')] = process.argv.slice(2);
  const server = await new Promise((resolve) => start(build, 0, (s, url) => resolve({ s, url })));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: process.geteuid() === 0 ? ['--no-sandbox'] : [],
  });
  try {
    for (const view of views) {
      const page = await browser.newPage();
      await page.setViewport(view);
      await page.goto(server.url);
      await page.waitForFunction(() => window.page !== undefined);
      for (let i = 0; i < sample.length; i++) {
        await page.waitForFunction(
            (n) => String.fromCharCode(...window.page.shown()).split('Enter complex number ').length > n,
            { polling: 20 }, i + 1);
        await page.keyboard.type(sample[i]);
        await page.keyboard.press('Enter');
      }
      await page.waitForFunction(() => document.body.dataset.status !== undefined, { polling: 20 });
      await page.evaluate(() => new Promise((resolve) => window.page.term.write('', resolve)));
      await new Promise((resolve) => setTimeout(resolve, 300));  // the renderer's next frame
      await page.screenshot({ path: path.join(folder, view.name), fullPage: true });
      await page.close();
    }
  } finally {
    await browser.close();
    server.s.close();
  }
}

main().catch((e) => {
  console.log(String(e && e.stack ? e.stack : e));
  process.exitCode = 1;
});
