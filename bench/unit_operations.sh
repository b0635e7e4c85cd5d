#!/usr/bin/env bash
# The software unit's basic operations, instructions per call (callgrind), run by hand:
#
#   bench/unit_operations.sh [BUILD_DIR]
#
# BUILD_DIR is a software-unit build (default build-soft/, from the soft-unit preset); its
# unit library is linked into bench/unit_operations.cpp. Prints a Markdown table.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-soft}
library=$build/src/x87/libcalc_x87.a
[ -f "$library" ] || { echo "no software-unit library at $library" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "missing: valgrind" >&2; exit 2; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/calc-unit-ops.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

g++ -std=c++20 -O2 -DCALC_SOFTWARE_UNIT=1 -I"$root/src" -o "$tmp/ops" \
    "$root/bench/unit_operations.cpp" "$library"
valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.out" "$tmp/ops" >/dev/null 2>&1
callgrind_annotate --inclusive=yes --threshold=100 "$tmp/cg.out" 2>/dev/null |
    sed -nE 's/^ *([0-9,]+) .*:\(anonymous namespace\)::(loop_only|op_[a-z_]+)\(\).*/\2 \1/p' |
    tr -d , >"$tmp/costs"
loop=$(awk '$1 == "loop_only" { print $2 }' "$tmp/costs")
echo "| operation (normal operands, to nearest) | instructions per call |"
echo "|---|---:|"
awk -v loop="$loop" '$1 != "loop_only" {
    printf "| %s | %.0f |\n", substr($1, 4), ($2 - loop) / 1000 }' "$tmp/costs"
