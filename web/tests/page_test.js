// The page in a real browser: headless Chromium (the system's) driven by puppeteer-core.
// Types a dialogue into the page's terminal, key by key, each line once its prompt shows,
// and compares the terminal's text and the run's status with what a terminal shows.
//
//   node web/tests/page_test.js <build directory> <case>
'use strict';

const puppeteer = require('puppeteer-core');
const { start } = require('../serve.js');

const prompt = (n) => 'Enter complex number ' + n + ' in the form (real,imag): ';
const sample = [
  prompt('A') + '(1,2)',
  prompt('B') + '(3,4)',
  'A + B = (4, 6)',
  'A - B = (-2, -2)',
  'A * B = (-5, 10)',
  'A / B = (0.44, 0.08)',
  'A raised to the power B = (0.12901, 0.033924)',
  prompt('X') + '(3,4)',
  'square of X = (-7, 24)',
  'square root of X = (2, 1)',
  'conjugate of X = (3, -4)',
  'absolute value of X = 5',
  'reciprocal value of X = (0.12, -0.16)',
];

// Each case: the lines typed (each after its prompt shows; keys spelled as puppeteer's
// key names in braces), the terminal's text at the end, the status.
const cases = {
  // The sample dialogue: the manual page's terminal example, status 0.
  sample: { typed: ['(1,2)', '(3,4)', '(3,4)'], screen: sample, status: 0 },
  // A zero divisor: the lines up to the product, then the report on the same terminal.
  divide_by_zero: {
    typed: ['(1,2)', '(0,0)'],
    screen: [prompt('A') + '(1,2)', prompt('B') + '(0,0)', 'A + B = (1, 2)', 'A - B = (1, 2)',
             'A * B = (0, 0)', 'Floating point error: Domain.', 'Abnormal program termination'],
    status: 3,
  },
  // Backspace takes back what it follows: the program reads the corrected line, and the
  // terminal shows it as corrected.
  backspace: { typed: ['(1,3{Backspace}2)', '(3,4{Backspace}{Backspace}{Backspace}3,4)', '(3,4)'],
               screen: sample, status: 0 },
  // Backspace takes back a character of two bytes in UTF-8 whole, not one byte of it.
  backspace_two_bytes: { typed: ['(1,\u00e9{Backspace}2)', '(3,4)', '(3,4)'], screen: sample, status: 0 },
  // A bad number fails A's read: every later read fails too, nothing more is awaited,
  // and every number is (1, 0).
  bad_number: {
    typed: ['x'],
    screen: [prompt('A') + 'x', prompt('B') + 'A + B = (2, 0)', 'A - B = (0, 0)', 'A * B = (1, 0)',
             'A / B = (1, 0)', 'A raised to the power B = (1, 0)',
             prompt('X') + 'square of X = (1, 0)', 'square root of X = (1, 0)',
             'conjugate of X = (1, 0)', 'absolute value of X = 1', 'reciprocal value of X = (1, 0)'],
    status: 0,
  },
  // Ctrl-D at the start of a line ends the input: B and X are never read and keep (1, 0),
  // and nothing more is awaited.
  end_of_input: {
    typed: ['(1,2)', '{ControlD}'],
    screen: [prompt('A') + '(1,2)', prompt('B') + 'A + B = (2, 2)', 'A - B = (0, 2)', 'A * B = (1, 2)',
             'A / B = (1, 2)', 'A raised to the power B = (1, 2)',
             prompt('X') + 'square of X = (1, 0)', 'square root of X = (1, 0)',
             'conjugate of X = (1, 0)', 'absolute value of X = 1', 'reciprocal value of X = (1, 0)'],
    status: 0,
  },
};

const deadline = 15000;

// The terminal's text, lines without their trailing blanks, blank lines at the end dropped.
function terminalLines() {
  const buffer = term.buffer.active;
  const lines = [];
  for (let i = 0; i < buffer.length; i++) lines.push(buffer.getLine(i).translateToString(true).trimEnd());
  while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

// Types a line and its Enter; {Name} is a key by puppeteer's name, {ControlD} is Ctrl-D
// (and no Enter follows it).
async function typeLine(page, text) {
  if (text === '{ControlD}') {
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyD');
    await page.keyboard.up('Control');
    return;
  }
  for (const part of text.split(/(\{[A-Za-z]+\})/)) {
    if (part.startsWith('{')) await page.keyboard.press(part.slice(1, -1));
    else if (part !== '') await page.keyboard.type(part);
  }
  await page.keyboard.press('Enter');
}

async function main() {
  const [build, name] = process.argv.slice(2);
  const c = cases[name];
  if (!c) throw new Error('no case ' + name);
  const server = await new Promise((resolve) => start(build, 0, (s, url) => resolve({ s, url })));
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  const args = process.geteuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
  });
  try {
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push(String(e)));
    page.on('requestfailed', (r) => problems.push('request failed: ' + r.url()));
    await page.goto(server.url, { timeout: deadline });
    await page.waitForFunction(() => typeof term !== 'undefined', { timeout: deadline, polling: 20 });
    await page.evaluate('window.terminalLines = ' + terminalLines.toString());
    await page.click('#terminal');
    const prompts = ['A', 'B', 'X'];
    for (let i = 0; i < c.typed.length; i++) {
      const wanted = prompt(prompts[i]).trimEnd();
      await page.waitForFunction(
          (w) => document.body.dataset.failed || terminalLines().some((l) => l.endsWith(w)),
          { timeout: deadline, polling: 20 }, wanted);
      const failure = await page.evaluate(() => document.body.dataset.failed);
      if (failure) throw new Error('the program could not run: ' + failure);
      await typeLine(page, c.typed[i]);
    }
    await page.waitForFunction(() => document.body.dataset.status !== undefined,
                               { timeout: deadline, polling: 20 });
    const shown = await page.evaluate(() => terminalLines());
    const status = Number(await page.evaluate(() => document.body.dataset.status));
    let failed = false;
    if (JSON.stringify(shown) !== JSON.stringify(c.screen)) {
      failed = true;
      console.log('The terminal shows:\n' + shown.join('\n') + '\nand should show:\n' + c.screen.join('\n'));
    }
    if (status !== c.status) {
      failed = true;
      console.log('status ' + status + ', should be ' + c.status);
    }
    if (problems.length > 0) {
      failed = true;
      console.log(problems.join('\n'));
    }
    if (!failed) console.log(shown.join('\n') + '\n(status ' + status + ')');
    process.exitCode = failed ? 1 : 0;
  } finally {
    await browser.close();
    server.s.close();
  }
}

main().catch((e) => {
  console.log(String(e && e.stack ? e.stack : e));
  process.exitCode = 1;
});
