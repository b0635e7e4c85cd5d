// The page in a real browser, headless Chromium or Firefox driven by puppeteer-core (the
// system's browsers). Types each dialogue of dialogues.json into the page's terminal key by
// key, each step once the prompts before it show, and compares every byte the page sent to
// its terminal, and the run's status, with what the native program gives at a
// pseudo-terminal (terminal_bytes.json, made by pty_reference.py).
//
//   node web/tests/page_test.js <build directory> <chromium | firefox> <static | file | isolated>
//
// static: served by a server that sends no special headers (Python's); file: opened from
// its files; isolated: served by web/serve.js, the run in a worker that waits on shared
// memory. BROWSER_PATH names the browser, PYTHON the interpreter.
'use strict';

const path = require('path');
const { spawn } = require('child_process');
const puppeteer = require('puppeteer-core');
const { start } = require('../serve.js');
const dialogues = require('./dialogues.json');
const native = require('./terminal_bytes.json');

const deadline = 15000;
const prompt = 'Enter complex number ';
const sampleScreen = [
  prompt + 'A in the form (real,imag): (1,2)',
  prompt + 'B in the form (real,imag): (3,4)',
  'A + B = (4, 6)',
  'A - B = (-2, -2)',
  'A * B = (-5, 10)',
  'A / B = (0.44, 0.08)',
  'A raised to the power B = (0.12901, 0.033924)',
  prompt + 'X in the form (real,imag): (3,4)',
  'square of X = (-7, 24)',
  'square root of X = (2, 1)',
  'conjugate of X = (3, -4)',
  'absolute value of X = 5',
  'reciprocal value of X = (0.12, -0.16)',
];

// Where the page is: a server without special headers, the files, or web/serve.js.
async function host(build, where) {
  const folder = path.join(path.resolve(build), 'page');
  if (where === 'file') return { url: 'file://' + folder + '/index.html', close: () => {} };
  if (where === 'isolated') {
    const server = await new Promise((resolve) => start(build, 0, (s, url) => resolve({ s, url })));
    return { url: server.url + '?run=worker', close: () => server.s.close() };
  }
  const python = spawn(process.env.PYTHON || 'python3',
                       ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  const port = await new Promise((resolve, reject) => {
    let text = '';
    python.stdout.on('data', (chunk) => {
      text += chunk;
      const found = /port (\d+)/.exec(text);
      if (found) resolve(found[1]);
    });
    python.on('exit', () => reject(new Error('the static server did not start')));
  });
  return { url: 'http://127.0.0.1:' + port + '/', close: () => python.kill() };
}

function launch(browser) {
  const executablePath = process.env.BROWSER_PATH;
  if (browser === 'firefox') return puppeteer.launch({ browser: 'firefox', executablePath, headless: true });
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  return puppeteer.launch({ executablePath, headless: true,
                            args: process.geteuid() === 0 ? ['--no-sandbox'] : [] });
}

// Presses {Name} keys by puppeteer's names and {Ctrl-X} with Control; types the rest.
const keyNames = { '\\': 'Backslash' };
async function typeStep(page, step) {
  for (const part of step.split(/(\{[^}]+\})/)) {
    if (part === '') continue;
    if (!part.startsWith('{')) {
      await page.keyboard.type(part);
    } else if (part.startsWith('{Ctrl-')) {
      const key = part.slice(6, -1);
      await page.keyboard.down('Control');
      await page.keyboard.press(keyNames[key] || 'Key' + key.toUpperCase());
      await page.keyboard.up('Control');
    } else {
      await page.keyboard.press(part.slice(1, -1));
    }
  }
}

const shownText = () => String.fromCharCode(...window.page.shown());

function terminalLines() {
  const buffer = window.page.term.buffer.active;
  const lines = [];
  for (let i = 0; i < buffer.length; i++) lines.push(buffer.getLine(i).translateToString(true).trimEnd());
  while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

async function open(browser, url, viewport, prepare) {
  const page = await browser.newPage();
  const problems = [];
  if (prepare) await prepare(page);
  page.on('pageerror', (e) => problems.push(String(e)));
  if (viewport) await page.setViewport(viewport);
  await page.goto(url, { timeout: deadline });
  await page.waitForFunction(() => window.page !== undefined, { timeout: deadline, polling: 20 });
  await page.evaluate('window.shownText = ' + shownText.toString() +
                      '; window.terminalLines = ' + terminalLines.toString());
  return { page, problems };
}

// Types the steps, each once as many prompts show as steps were typed before it (and the
// `before` steps typed earlier), and waits for the end of the run.
async function dialogue(page, typed, before = 0, toTheEnd = true) {
  for (let i = 0; i < typed.length; i++) {
    await page.waitForFunction(
        (n) => document.body.dataset.failed || document.body.dataset.status ||
               shownText().split('Enter complex number ').length > n,
        { timeout: deadline, polling: 20 }, before + i + 1);
    const failure = await page.evaluate(() => document.body.dataset.failed);
    if (failure) throw new Error('the program could not run: ' + failure);
    await typeStep(page, typed[i]);
  }
  if (toTheEnd) await page.waitForFunction(() => document.body.dataset.status !== undefined || document.body.dataset.failed,
                             { timeout: deadline, polling: 20 });
}

// What differs from the native program's bytes and status (and the sample's screen).
async function compare(page, name, screen) {
  const wrong = [];
  await page.evaluate(() => new Promise((resolve) => window.page.term.write('', resolve)));
  const shown = await page.evaluate(() => shownText());
  const status = Number(await page.evaluate(() => document.body.dataset.status));
  if (shown !== native[name].bytes) {
    wrong.push('the terminal got ' + JSON.stringify(shown) + '\nwhere the native program shows ' +
               JSON.stringify(native[name].bytes));
  }
  if (status !== native[name].status) wrong.push('status ' + status + ', natively ' + native[name].status);
  if (screen) {
    const lines = await page.evaluate(() => terminalLines());
    if (JSON.stringify(lines) !== JSON.stringify(screen)) wrong.push('the screen shows\n' + lines.join('\n'));
  }
  return wrong;
}

// Each case: its dialogue's reference and what it does on the page beyond typing.
const cases = {};
for (const [name, d] of Object.entries(dialogues)) {
  cases[name] = async (browser, url) => {
    const { page, problems } = await open(browser, url);
    await page.click('#terminal');
    await dialogue(page, d.typed);
    return [...await compare(page, name, d.screen === 'sample' ? sampleScreen : null), ...problems];
  };
}
const sample = dialogues.sample.typed;
// Run again, in the middle of a run: the terminal starts afresh and the new run is whole.
cases.run_again = async (browser, url) => {
  const { page, problems } = await open(browser, url);
  await page.click('#terminal');
  await dialogue(page, ['(9,9){Enter}', '(9'], 0, false);
  await page.click('#again');
  await dialogue(page, sample);
  return [...await compare(page, 'sample', sampleScreen), ...problems];
};
// A click beside the terminal: what is typed next still reaches it, and so does a key
// typed while a paragraph has the focus.
cases.focus_after_click_beside = async (browser, url) => {
  const { page, problems } = await open(browser, url);
  await page.click('h1');
  await dialogue(page, sample.slice(0, 1), 0, false);
  await page.evaluate(() => document.activeElement.blur());
  await dialogue(page, sample.slice(1), 1);
  return [...await compare(page, 'sample', sampleScreen), ...problems];
};
// A host that sends the module with another type than its own (a streaming compile
// refuses it): the page compiles it from its bytes. (Served pages only.)
const fs = require('fs');
cases.module_of_another_type = async (browser, url, build) => {
  if (url.startsWith('file:')) return [];
  const module = fs.readFileSync(path.join(path.resolve(build), 'page', 'complexcalc-page.wasm'));
  const { page, problems } = await open(browser, url, null, async (p) => {
    await p.setRequestInterception(true);
    p.on('request', (r) => {
      if (!r.url().includes('complexcalc-page.wasm')) return r.continue();
      return r.respond({ status: 200, contentType: 'application/octet-stream', body: module });
    });
  });
  await dialogue(page, sample);
  return [...await compare(page, 'sample', sampleScreen), ...problems];
};
// A browser without promise integration: behind web/serve.js the page takes the worker by
// itself; anywhere else it says that it cannot run, and why.
cases.without_promise_integration = async (browser, url) => {
  const { page, problems } = await open(browser, url.replace('?run=worker', ''), null,
                                        (p) => p.evaluateOnNewDocument(() => { delete WebAssembly.Suspending; }));
  if (!url.includes('?run=worker')) {
    await page.waitForFunction(() => document.body.dataset.failed, { timeout: deadline, polling: 20 });
    const said = await page.evaluate(() => document.getElementById('status').textContent);
    return said.includes('cannot run') ? problems : ['the page says ' + JSON.stringify(said), ...problems];
  }
  await dialogue(page, sample);
  return [...await compare(page, 'sample', sampleScreen), ...problems];
};
// Ctrl-C with text selected copies it: the run goes on.
cases.copy_is_no_interrupt = async (browser, url) => {
  const { page, problems } = await open(browser, url);
  await page.click('#terminal');
  await dialogue(page, sample.slice(0, 1), 0, false);
  await page.evaluate(() => window.page.term.selectAll());
  await typeStep(page, '{Ctrl-C}');
  await page.evaluate(() => window.page.term.clearSelection());
  await dialogue(page, sample.slice(1), 1);
  return [...await compare(page, 'sample', sampleScreen), ...problems];
};
// By keyboard alone: Shift-Tab leaves the terminal for Run again, Enter there starts a new
// run with the terminal in focus.
cases.keyboard_only = async (browser, url) => {
  const { page, problems } = await open(browser, url);
  await dialogue(page, ['(9,9'], 0, false);
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  const focused = await page.evaluate(() => document.activeElement.id);
  await page.keyboard.press('Enter');
  await dialogue(page, sample);
  const wrong = await compare(page, 'sample', sampleScreen);
  if (focused !== 'again') wrong.push('Shift-Tab gave the focus to ' + JSON.stringify(focused));
  return [...wrong, ...problems];
};
// The live region a screen reader reads: every line of the output, the prompts (given
// once the output pauses) and the end of the run.
cases.screen_reader_text = async (browser, url) => {
  const { page, problems } = await open(browser, url);
  await dialogue(page, sample);
  await page.waitForFunction(() => document.getElementById('transcript').textContent.includes('status 0'),
                             { timeout: deadline, polling: 20 });
  const heard = await page.evaluate(
      () => Array.from(document.getElementById('transcript').childNodes, (n) => n.textContent));
  const wanted = [
    'Enter complex number A in the form (real,imag): ', 'Enter complex number B in the form (real,imag): ',
    ...sampleScreen.slice(2, 7), 'Enter complex number X in the form (real,imag): ',
    ...sampleScreen.slice(8), 'The run ended with status 0.',
  ];
  const wrong = JSON.stringify(heard) === JSON.stringify(wanted) ? [] : ['the live region holds ' + JSON.stringify(heard)];
  return [...wrong, ...problems];
};
// A phone's width: the text at least 12 CSS px, no sideways scrolling, fewer columns, and
// the longer lines wrapped by the terminal; the bytes are the same.
cases.phone = async (browser, url) => {
  const { page, problems } = await open(browser, url, { width: 390, height: 844 });
  await page.click('#terminal');
  await dialogue(page, sample);
  const wrong = await compare(page, 'sample', null);
  const layout = await page.evaluate(() => ({
    font: parseFloat(getComputedStyle(document.querySelector('.xterm-rows') ||
                                      document.querySelector('.xterm')).fontSize),
    scroll: document.documentElement.scrollWidth,
    width: window.innerWidth,
    cols: window.page.term.cols,
    wrapped: Array.from({ length: window.page.term.buffer.active.length },
                        (_, i) => window.page.term.buffer.active.getLine(i).isWrapped).some((w) => w),
  }));
  if (layout.font < 12) wrong.push('text of ' + layout.font + ' px');
  if (layout.scroll > layout.width) wrong.push('the page is ' + layout.scroll + ' px wide in ' + layout.width);
  if (!(layout.cols < 80) || !layout.wrapped) wrong.push('not fitted: ' + JSON.stringify(layout));
  return [...wrong, ...problems];
};

async function main() {
  const [build, browserName, where] = process.argv.slice(2);
  const site = await host(build, where);
  const browser = await launch(browserName);
  let failures = 0;
  try {
    for (const [name, run] of Object.entries(cases)) {
      let wrong;
      try {
        wrong = await run(browser, site.url, build);
      } catch (e) {
        wrong = [String(e && e.stack ? e.stack : e)];
      }
      console.log((wrong.length ? 'FAIL ' : 'ok   ') + name + (wrong.length ? '\n' + wrong.join('\n') : ''));
      if (wrong.length) failures++;
      for (const p of await browser.pages()) if (p.url() !== 'about:blank') await p.close();
    }
  } finally {
    await browser.close();
    site.close();
  }
  console.log(failures ? failures + ' of ' + Object.keys(cases).length + ' cases failed'
                       : 'all ' + Object.keys(cases).length + ' cases as at a terminal');
  process.exitCode = failures ? 1 : 0;
}

main().catch((e) => {
  console.log(String(e && e.stack ? e.stack : e));
  process.exitCode = 1;
});
