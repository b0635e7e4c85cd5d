// The WebAssembly program under Node against Node's own start, side by side: runs of
// `node -e ""` and of the sample dialogue (input from a file, output to /dev/null)
// alternate, so both meet the same machine; prints the medians and their ratio.
//
//   node bench/wasm_node.js [build directory] [runs]
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const build = process.argv[2] || 'build-wasm';
const runs = Number(process.argv[3] || 40);
const program = path.join(build, 'complexcalc.js');
const input = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'calc-')), 'dialogue');
fs.writeFileSync(input, '(1,2)\n(3,4)\n(3,4)\n');

function time(args) {
  const stdin = fs.openSync(input, 'r');
  const start = process.hrtime.bigint();
  const r = spawnSync(process.execPath, args, { stdio: [stdin, 'ignore', 'inherit'] });
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  fs.closeSync(stdin);
  if (r.status !== 0) throw new Error(args.join(' ') + ' ended with ' + r.status);
  return ms;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const bare = [];
const dialogue = [];
for (let i = 0; i < 5; i++) time(['-e', '']), time([program]);  // warm-up
for (let i = 0; i < runs; i++) {
  bare.push(time(['-e', '']));
  dialogue.push(time([program]));
}
const a = median(bare);
const b = median(dialogue);
console.log(`| node -e "" | ${a.toFixed(1)} ms |`);
console.log(`| node ${program} (sample dialogue) | ${b.toFixed(1)} ms |`);
console.log(`| ratio | ${(b / a).toFixed(2)} |`);
