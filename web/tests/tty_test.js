// The page's line discipline alone: what it echoes, delivers and signals for typed bytes,
// each row's echo as the native program's terminal showed it (a pseudo-terminal with UTF-8
// input, the line started after a 48-column prompt).
'use strict';

const assert = require('assert');
const { LineDiscipline } = require('../tty.js');

const b = (text) => Buffer.from(text, 'latin1');
const rows = [
  // [what it shows, typed, echoed, lines delivered, signals]
  ['a line and its line end; CR is turned into LF', '(1,2)\r', '(1,2)\r\n', ['(1,2)\n'], []],
  ['Ctrl-D hands over the line without a line end; at its start, nothing (the end)',
   '5\x04\x04', '5', ['5', ''], []],
  ['NUL is a byte of the line, echoed ^@, and ends nothing', '(1,2)\x00', '(1,2)^@', [], []],
  ['a literal line feed is part of the line, echoed ^J, and ends nothing',
   '(1\x16\n,2)\r', '(1^\b^J,2)\r\n', ['(1\n,2)\n'], []],
  ['Ctrl-V DEL is a byte of the line; Backspace over it takes two columns; over nothing, nothing',
   'x\x16\x7f\x7f\x7f\x7f', 'x^\b^?\b \b\b \b\b \b', [], []],
  ['a tab after a tab takes back eight columns; one after the prompt and a letter, seven',
   'a\t\tb\x7f\x7f\x7f\x7f', 'a\t\tb\b \b' + '\b'.repeat(15) + '\b \b', [], []],
  ['Backspace takes back a character of three bytes whole', '(1,\xe2\x82\xac\x7f2)\r',
   '(1,\xe2\x82\xac\b \b2)\r\n', ['(1,2)\n'], []],
  ['Ctrl-W takes back a word, then the blanks and the word before it',
   'ab \t cd\x17\x17\x17', 'ab \t cd' + '\b \b'.repeat(3) + '\b'.repeat(5) + '\b \b'.repeat(3),
   [], []],
  ['Ctrl-C throws the line away, echoes ^C and signals', '(3,4\x03', '(3,4^C', [], ['interrupt']],
  ['Ctrl-Z the same, and typing goes on', '(9\x1a(1)\r', '(9^Z(1)\r\n', ['(1)\n'], ['suspend']],
  ['Ctrl-S holds the echo until Ctrl-Q', '(1\x13,2)\x11\r', '(1,2)\r\n', ['(1,2)\n'], []],
];

let failed = 0;
for (const [what, typed, echoed, lines, signals] of rows) {
  const shown = [];
  const delivered = [];
  const raised = [];
  const tty = new LineDiscipline({
    show: (bytes) => shown.push(...bytes),
    deliver: (line) => delivered.push(Buffer.from(line).toString('latin1')),
    signal: (name) => raised.push(name),
  });
  tty.output(b('Enter complex number A in the form (real,imag): '));
  shown.length = 0;
  // Output while stopped waits too (in the Ctrl-S row the echo shows that).
  tty.input(b(typed));
  try {
    assert.strictEqual(Buffer.from(shown).toString('latin1'), echoed, 'echo');
    assert.deepStrictEqual(delivered, lines, 'lines');
    assert.deepStrictEqual(raised, signals, 'signals');
  } catch (e) {
    failed++;
    console.log('FAIL ' + what + ': ' + e.message);
  }
}
// Output while stopped waits for the start, in order after the echo before it.
{
  const shown = [];
  const tty = new LineDiscipline({ show: (bytes) => shown.push(...bytes), deliver() {}, signal() {} });
  tty.input(b('1\x13'));
  tty.output(b('x\n'));
  const whileStopped = shown.length;
  tty.input(b('\x11'));
  if (whileStopped !== 1 || Buffer.from(shown).toString('latin1') !== '1x\r\n') {
    failed++;
    console.log('FAIL output while stopped: ' + JSON.stringify(Buffer.from(shown).toString('latin1')));
  }
}
console.log(failed ? failed + ' failed' : rows.length + 1 + ' rows as at a terminal');
process.exitCode = failed ? 1 : 0;
