// Loaded before the terminal's own script, which takes the longest to load: fetches and
// compiles the program's module at once. A page opened from its file cannot fetch, so
// there the module comes in a script of its own (complexcalc-page.wasm.js, the same bytes
// in base64), which a browser loads from a file as from a server.
'use strict';

function loadScript(src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = resolve;
    script.onerror = () => reject(new Error('cannot load ' + src));
    document.head.appendChild(script);
  });
}

async function loadModule() {
  if (location.protocol === 'file:') {
    await loadScript('complexcalc-page.wasm.js');
    return WebAssembly.compile(Uint8Array.from(atob(programModuleBase64), (c) => c.charCodeAt(0)));
  }
  const response = await fetch('complexcalc-page.wasm');
  if (!response.ok) throw new Error('complexcalc-page.wasm: ' + response.status + ' ' + response.statusText);
  // A streaming compile needs the module's own type; a host that sends another one gets
  // the module compiled from its bytes.
  const type = (response.headers.get('Content-Type') || '').split(';')[0].trim();
  if (type === 'application/wasm') return WebAssembly.compileStreaming(response);
  return WebAssembly.compile(await response.arrayBuffer());
}

const programModule = loadModule();
