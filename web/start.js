// Loaded before the terminal's own script, which takes the longest to load: starts the
// program's worker at once, so that its module compiles meanwhile, and keeps what the
// worker says until the terminal (page.js) is there to take it.
'use strict';

const programWorker = new Worker('worker.js');
const workerMessages = [];
programWorker.onmessage = (event) => workerMessages.push(event.data);
