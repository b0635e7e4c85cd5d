#!/usr/bin/env bash
# The Windows program's figures under Wine: the stripped .exe's size, and the wall time of
# the sample dialogue against a C program that writes one prompt (built with the same
# compiler, run under Wine the same way), measured side by side in one run: the two
# programs take turns, a block of runs each, so that a change in the machine's load meets
# both. Needs the windows-package preset built (bash .ci/deps-windows first):
#   cmake --workflow --preset windows-package
#   bench/windows.sh [--runs N] [build directory]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=100
if [ "${1:-}" = "--runs" ]; then runs=$2; shift 2; fi
build=${1:-build-windows-package}
exe=$build/complexcalc.exe
[ -f "$exe" ] || { echo "no $exe: cmake --workflow --preset windows-package" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/wine-prefix
wine=(tests/windows/wine.sh "$prefix")

x86_64-w64-mingw32-strip -o "$work/complexcalc.exe" "$exe"
cat >"$work/prompt.c" <<'C'
#include <stdio.h>
int main(void) {
    fputs("Enter complex number A in the form (real,imag): ", stdout);
    return 0;
}
C
x86_64-w64-mingw32-gcc-posix -O2 -static -o "$work/prompt.exe" "$work/prompt.c"
cc -O2 -o "$work/timeit" bench/timeit.c -lm

printf '(1,2)\n(3,4)\n(3,4)\n' >"$work/in"
# The prefix is made by the first run, which is not timed.
"${wine[@]}" "$work/prompt.exe" <"$work/in" >/dev/null
# The stripped program writes the dialogue's bytes, as the built one does.
cmp <("${wine[@]}" "$work/complexcalc.exe" <"$work/in") <("${wine[@]}" "$exe" <"$work/in")

# Ten blocks each, taking turns; the median of each program's block medians.
blocks=10
per_block=$(( (runs + blocks - 1) / blocks ))
dialogue=()
prompt=()
for _ in $(seq "$blocks"); do
  dialogue+=("$("$work/timeit" "$per_block" 3 "$work/in" "$work/out" "${wine[@]}" "$work/complexcalc.exe" | cut -d' ' -f1)")
  prompt+=("$("$work/timeit" "$per_block" 3 "$work/in" "$work/out" "${wine[@]}" "$work/prompt.exe" | cut -d' ' -f1)")
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
d=$(median "${dialogue[@]}")
p=$(median "${prompt[@]}")
echo "| What | Figure | Target |"
echo "|---|---|---|"
echo "| stripped complexcalc.exe | $(stat -c %s "$work/complexcalc.exe") bytes | at most 153600 bytes (150 KB) |"
echo "| the sample dialogue under Wine, median wall time | $(awk -v t="$d" 'BEGIN { printf "%.1f ms", t * 1000 }') | |"
echo "| a C program writing one prompt under Wine, median wall time | $(awk -v t="$p" 'BEGIN { printf "%.1f ms", t * 1000 }') | |"
echo "| ratio | $(awk -v d="$d" -v p="$p" 'BEGIN { printf "%.3f", d / p }') | at most 1.2 |"
