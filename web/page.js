// The page: a terminal (xterm.js) on which the program runs, its line discipline (tty.js),
// one run at a time (run.js), a line for the run's state and a control to run again.
// What the terminal is sent is kept in `shown` (the page's tests compare it with what a
// system's terminal shows); the program's output also goes, line by line, to a live
// region that a screen reader reads.
'use strict';

const statusLine = document.getElementById('status');
const again = document.getElementById('again');
const transcript = document.getElementById('transcript');
const box = document.getElementById('terminal');
const encoder = new TextEncoder();

// Columns fit to the width, up to 80; the text stays at 15 CSS px (14 on a narrow screen).
const font = { family: 'monospace', size: window.innerWidth < 600 ? 14 : 15 };
function fittedColumns() {
  const probe = document.createElement('span');
  probe.style.cssText = `font: ${font.size}px ${font.family}; position: absolute; visibility: hidden`;
  probe.textContent = '0'.repeat(40);
  document.body.appendChild(probe);
  const cell = probe.getBoundingClientRect().width / 40;
  probe.remove();
  // The terminal's box fits its columns; the width they may take is its frame's.
  const style = getComputedStyle(box);
  const width = box.parentElement.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  return Math.max(20, Math.min(80, Math.floor(width / cell)));
}

const term = new Terminal({ cols: fittedColumns(), rows: 24, cursorBlink: true,
                            fontFamily: font.family, fontSize: font.size });
term.open(box);
window.addEventListener('resize', () => {
  const cols = fittedColumns();
  if (cols !== term.cols) term.resize(cols, term.rows);
});

let shown = [];   // every byte sent to the terminal in this run
let tty, run;
let live = false;   // a run is on: from its start (its module may still be loading) to its end
let early = [];     // lines typed before the module was ready
let generation = 0;
let heard = '';   // the program's output since the last line given to the live region
const decoder = new TextDecoder();

function say(text) {
  const line = document.createElement('div');
  line.textContent = text;
  transcript.appendChild(line);
  while (transcript.childNodes.length > 200) transcript.firstChild.remove();
}

// Whole lines at once, and what is left (a prompt) once the program waits or ends.
function hear(bytes) {
  heard += decoder.decode(bytes, { stream: true });
  const lines = heard.split('\n');
  heard = lines.pop();
  for (const line of lines) say(line.replace(/\r/g, ''));
}

function heardAll() {
  if (heard !== '') say(heard);
  heard = '';
}

function setStatus(text) {
  statusLine.textContent = text;
}

const signals = {
  interrupt: { status: 130, text: 'Interrupted by Ctrl-C' },
  quit: { status: 131, text: 'Quit by Ctrl-\\' },
};

function ended(status, how) {
  live = false;
  tty.close();
  heardAll();
  document.body.dataset.status = status;
  setStatus((how ? how + ': the' : 'The') + ' run ended with status ' + status +
            '. Run again starts a new one.');
  say('The run ended with status ' + status + '.');
}

function startRun() {
  term.reset();
  shown = [];
  heard = '';
  delete document.body.dataset.status;
  delete document.body.dataset.failed;
  const kind = runKind(new URLSearchParams(location.search).get('run'));
  tty = new LineDiscipline({
    show: (bytes) => {
      for (const b of bytes) shown.push(b);
      term.write(bytes);
    },
    deliver: (line) => (run ? run.deliver(line) : early.push(line)),
    signal: (name) => {
      if (run) run.drop();
      early = [];
      const signal = signals[name];
      if (!signal) {
        // A suspend: the page has no job control to stop the program, so it goes on as if
        // continued at once; what was typed is gone, as at a terminal.
        setStatus('Ctrl-Z: there is no job control here; the run goes on.');
        return;
      }
      if (run) run.kill();
      generation++;
      ended(signal.status, signal.text);
    },
  });
  if (!kind) {
    const text = 'This browser cannot run the program here: it needs WebAssembly.Suspending ' +
                 '(JavaScript promise integration), or shared memory on a cross-origin isolated page.';
    document.body.dataset.failed = text;
    setStatus(text);
    return;
  }
  setStatus('Running. Type a number and press Enter.');
  live = true;
  early = [];
  const mine = ++generation;
  programModule.then((module) => {
    if (mine !== generation) return;
    run = new kind(module, {
      output: (bytes) => {
        if (!document.body.dataset.firstOutput) document.body.dataset.firstOutput = performance.now();
        tty.output(bytes);
        hear(bytes);
      },
      waiting: heardAll,
      exit: (status) => ended(status),
      failed: (message) => {
        live = false;
        document.body.dataset.failed = message;
        setStatus('The program could not run: ' + message);
      },
    });
    for (const line of early.splice(0)) run.deliver(line);
  }, (e) => {
    live = false;
    document.body.dataset.failed = String(e);
    setStatus('The program could not be loaded: ' + e.message);
  });
}

// Keys reach the program only while it runs; after the end the status says why not.
term.onData((data) => {
  if (!live) {
    setStatus('The run has ended; Run again starts a new one.');
    return;
  }
  tty.input(encoder.encode(data));
});

// Shift-Tab leaves the terminal (Tab is a character the program may read); Ctrl-V is the
// next key taken as it is, not a paste (a paste: the browser's menu or Ctrl-Shift-V);
// Ctrl-C with text selected copies it, as the browser does, and interrupts nothing.
term.attachCustomKeyEventHandler((e) => {
  if (e.key === 'Tab' && e.shiftKey) return false;
  if (e.ctrlKey && !e.shiftKey && (e.key === 'c' || e.key === 'C') && term.hasSelection()) return false;
  if (e.type === 'keydown' && e.ctrlKey && !e.shiftKey && !e.altKey && !e.metaKey &&
      (e.key === 'v' || e.key === 'V')) {
    e.preventDefault();
    if (live) tty.input([0x16]);
    return false;
  }
  return true;
});

// A click anywhere but on a control gives the terminal the focus, unless it selects text;
// a key typed elsewhere goes to the terminal as well, not lost.
document.addEventListener('click', (e) => {
  if (e.target.closest('button, a, #terminal')) return;
  if (!window.getSelection().isCollapsed) return;
  term.focus();
});
const elsewhere = { Enter: '\r', Backspace: '\x7f' };
document.addEventListener('keydown', (e) => {
  if (box.contains(e.target) || e.ctrlKey || e.altKey || e.metaKey) return;
  if (e.target.closest('button, a') && (e.key === 'Enter' || e.key === ' ' || e.key === 'Tab')) return;
  const data = e.key.length === 1 ? e.key : elsewhere[e.key];
  if (data === undefined) return;
  e.preventDefault();
  term.focus();
  term.input(data);
});
term.textarea.addEventListener('focus', () => box.classList.remove('idle'));
term.textarea.addEventListener('blur', () => box.classList.add('idle'));

again.addEventListener('click', () => {
  if (run) run.kill();
  run = null;
  startRun();
  term.focus();
});

startRun();
term.focus();
window.page = { term, shown: () => shown, tty: () => tty };
