// Writes the program's module as a script, for the page opened from its file (start.js):
//   node web/embed.js <module.wasm> <module.wasm.js>
'use strict';

const fs = require('fs');
const [from, to] = process.argv.slice(2);
const text = '// The program\'s module, for a page opened from its file: made by web/embed.js.\n' +
             'var programModuleBase64 = "' + fs.readFileSync(from).toString('base64') + '";\n';
fs.writeFileSync(to, text);
