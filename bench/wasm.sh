#!/usr/bin/env bash
# The WebAssembly build's figures: file sizes, the dialogue under Node against Node's own
# start, and the page's start in Chromium. Needs the wasm preset built:
#   cmake --preset wasm && cmake --build --preset wasm
#   bench/wasm.sh [build directory]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-wasm}
size() { stat -c %s "$@" | paste -sd+ | bc; }
echo "| What | Figure |"
echo "|---|---|"
echo "| $build/complexcalc.wasm (Node) | $(size "$build/complexcalc.wasm") bytes |"
echo "| $build/complexcalc-page.wasm (page) | $(size "$build/complexcalc-page.wasm") bytes |"
page_js=(web/start.js web/tty.js web/program.js web/run.js web/page.js web/worker.js)
echo "| the page's own JavaScript (${page_js[*]}) | $(size "${page_js[@]}") bytes |"
node bench/wasm_node.js "$build"
node bench/wasm_page.js "$build"
