// The page's terminal line discipline: what a system's terminal driver does between the
// keyboard and a program that reads in canonical mode, with the settings a pseudo-terminal
// has when it is opened (input: CR to LF, XON/XOFF; local: signals, canonical lines,
// extensions, echo with erase by backspace-blank-backspace, control characters echoed as
// ^X; output: LF to CR LF) and UTF-8 input, so that Backspace takes back a whole character.
//
// Bytes in (`input`, what the terminal sends for the keys) and bytes out (`show`, to the
// terminal; `deliver`, a line for the program; `signal`, an interrupt, quit or suspend).
// Output of the program goes through `output`, which keeps the column that erasing a tab
// needs. The special characters are the system's usual ones:
//   ^C interrupt, ^\ quit, ^Z suspend (the line so far and what waits unread are flushed,
//   the character is echoed), ^S / ^Q stop and start output, DEL erase, ^U kill the line,
//   ^W erase a word, ^V take the next byte as it is, ^R type the line again, ^D end the
//   line without a line end (at its start: the end of input); LF (and CR, turned into LF)
//   ends the line and is part of it; NUL is the end-of-line character left at its default
//   and, like ^D, ends the line without itself.
'use strict';

const INTR = 3, QUIT = 0x1c, SUSP = 0x1a, START = 0x11, STOP = 0x13, ERASE = 0x7f, KILL = 0x15,
      WERASE = 0x17, LNEXT = 0x16, REPRINT = 0x12, EOF = 4, LF = 10, CR = 13, TAB = 9;

const isControl = (c) => c < 32 || c === 127;
const isContinuation = (c) => (c & 0xc0) === 0x80;
const isWordByte = (c) => (c >= 48 && c <= 57) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122) ||
                         c === 95;

class LineDiscipline {
  // sink: { show(Uint8Array), deliver(Uint8Array), signal('interrupt' | 'quit' | 'suspend') }
  constructor(sink) {
    this.sink = sink;
    this.line = [];         // the line being typed: bytes
    this.column = 0;        // the terminal's cursor column, as output processing counts it
    this.lineColumn = 0;    // the column at which the line's first byte was echoed
    this.literal = false;   // the last byte was ^V
    this.stopped = false;   // ^S: output waits for ^Q
    this.held = [];         // output that waits while stopped
    this.batch = null;      // what the keys of one input show, sent to the terminal at once
    this.closed = false;
  }

  // The program's output (or an echo): LF becomes CR LF; the column follows the bytes.
  output(bytes) {
    const out = [];
    for (const c of bytes) {
      if (c === LF) {
        out.push(CR, LF);
        this.column = 0;
      } else {
        out.push(c);
        if (c === CR) this.column = 0;
        else if (c === TAB) this.column = (this.column | 7) + 1;
        else if (c === 8) this.column = Math.max(0, this.column - 1);
        else if (!isControl(c) && !isContinuation(c)) this.column++;
      }
    }
    this.put(out);
  }

  put(bytes) {
    if (bytes.length === 0) return;
    if (this.stopped) for (const b of bytes) this.held.push(b);
    else if (this.batch) for (const b of bytes) this.batch.push(b);
    else this.sink.show(Uint8Array.from(bytes));
  }

  // An echo of one byte as typed: a control character other than tab as ^X.
  echo(c) {
    if (isControl(c) && c !== TAB) {
      this.put([94, c ^ 64]);
      this.column += 2;
    } else {
      this.output([c]);
    }
  }

  // A paste comes as one input, and its echo goes to the terminal in one piece (what the
  // program answers a line comes later in any case: its read resumes once this returns).
  // After the end of the run (close), nothing more is taken.
  input(bytes) {
    this.batch = [];
    try {
      for (const c of bytes) {
        if (this.closed) break;
        this.byte(c);
      }
    } finally {
      this.sendBatch();
      this.batch = null;
    }
  }

  sendBatch() {
    if (this.batch && this.batch.length > 0) this.sink.show(Uint8Array.from(this.batch));
    if (this.batch) this.batch = [];
  }

  close() { this.closed = true; }

  byte(c) {
    if (this.literal) {
      this.literal = false;
      this.typed(c);
      this.line.push(c);
      return;
    }
    if (c === START) return this.restart();
    if (c === STOP) {
      this.sendBatch();  // what was echoed before it shows
      this.stopped = true;
      return;
    }
    if (c === INTR || c === QUIT || c === SUSP) {
      this.flush();
      this.restart();
      this.echo(c);
      this.sink.signal(c === INTR ? 'interrupt' : c === QUIT ? 'quit' : 'suspend');
      return;
    }
    if (c === CR) c = LF;
    if (c === ERASE || c === KILL || c === WERASE) return this.erase(c);
    if (c === LNEXT) {
      this.literal = true;
      this.output([94, 8]);  // a ^ that the next byte's echo writes over
      return;
    }
    if (c === REPRINT) {
      const line = this.line;
      this.echo(c);
      this.output([LF]);
      this.line = [];
      for (const b of line) {
        this.echo(b);
        this.line.push(b);
      }
      return;
    }
    if (c === LF) {
      this.output([LF]);
      this.line.push(c);
      return this.endLine();
    }
    if (c === EOF) return this.endLine();
    this.typed(c);
    this.line.push(c);
  }

  // The echo of a byte typed into the line; the line's first one records its column.
  typed(c) {
    if (this.line.length === 0) this.lineColumn = this.column;
    this.echo(c);
  }

  endLine() {
    const line = Uint8Array.from(this.line);
    this.line = [];
    this.sink.deliver(line);
  }

  // What a signal character throws away: the line being typed (the program's unread lines
  // are the caller's to drop).
  flush() {
    this.line = [];
    this.literal = false;
  }

  restart() {
    this.stopped = false;
    const held = this.held;
    this.held = [];
    this.put(held);
  }

  // Erase one character, a word (and the blanks after it) or the whole line, each
  // character with backspace-blank-backspace (twice for one echoed as ^X); a tab with
  // as many backspaces as it took columns.
  erase(kind) {
    let seenWord = false;
    while (this.line.length > 0) {
      let start = this.line.length - 1;
      while (start > 0 && isContinuation(this.line[start])) start--;
      const c = this.line[start];
      if (isContinuation(c)) break;
      if (kind === WERASE) {
        if (isWordByte(c)) seenWord = true;
        else if (seenWord) break;
      }
      this.line.length = start;
      if (c === TAB) {
        this.eraseTab();
      } else {
        const times = isControl(c) ? 2 : 1;
        for (let i = 0; i < times; i++) this.output([8, 32, 8]);
      }
      if (kind === ERASE) break;
    }
  }

  eraseTab() {
    let columns = 0;
    let afterTab = false;
    for (let i = this.line.length - 1; i >= 0; i--) {
      const c = this.line[i];
      if (c === TAB) {
        afterTab = true;
        break;
      }
      if (isControl(c)) columns += 2;
      else if (!isContinuation(c)) columns++;
    }
    if (!afterTab) columns += this.lineColumn;
    this.output(new Array(8 - (columns & 7)).fill(8));
  }
}

if (typeof module !== 'undefined') module.exports = { LineDiscipline };
