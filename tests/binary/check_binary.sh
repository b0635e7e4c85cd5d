#!/usr/bin/env bash
# Checks on the built program itself, not on its behaviour:
#   fp-discipline  no SSE floating-point arithmetic, comparison or conversion in the
#                  program's own functions: every computation runs on the x87 unit in
#                  extended precision (moves of doubles through xmm registers are fine).
#   no-x87         (the software unit's build) no x87 instruction at all in the program's
#                  own functions: the unit's inline assembly is not compiled there.
#   dependencies   the program needs the C library only: no C++ runtime, no libm.
#   self-contained nothing but the C library inside: no allocator among its imports (the
#                  program allocates nothing, so an allocation cannot fail a run) and no
#                  arbitrary-precision library linked in.
set -euo pipefail
check=$1
program=$2

case "$check" in
fp-discipline)
  # Functions of namespace calc, with the instructions that do double or float arithmetic.
  found=$(objdump -d --no-show-raw-insn -C "$program" \
    | awk '/^[0-9a-f]+ <.*>:$/ { inside = ($0 ~ /<calc::/); name = $0; next }
           inside { print name "  " $0 }' \
    | grep -E '[[:space:]]((add|sub|mul|div|sqrt|min|max|u?comi|cmp)[sp][sd]|cvt[a-z0-9]*)[[:space:]]' || true)
  if [ -n "$found" ]; then
    echo "SSE floating-point instructions in the program's own code:"
    echo "$found" | head -40
    exit 1
  fi
  echo "fp-discipline: 1 passed, 0 failed"
  ;;
no-x87)
  found=$(objdump -d --no-show-raw-insn -C "$program" \
    | awk '/^[0-9a-f]+ <.*>:$/ { inside = ($0 ~ /<calc::/); name = $0; next }
           inside { print name "  " $0 }' \
    | grep -E '[[:space:]]f[a-z0-9]+[[:space:]]' || true)
  if [ -n "$found" ]; then
    echo "x87 instructions in the software unit's program:"
    echo "$found" | head -40
    exit 1
  fi
  echo "no-x87: 1 passed, 0 failed"
  ;;
dependencies)
  needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  for lib in $needed; do
    case "$lib" in
      libc.so.*|ld-linux*) ;;
      *) echo "unexpected dependency: $lib"; exit 1 ;;
    esac
  done
  echo "dependencies: 1 passed, 0 failed"
  ;;
self-contained)
  imports=$(readelf --dyn-syms -W "$program" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')
  allocators=$(echo "$imports" | grep -E '^(malloc|calloc|realloc|reallocarray|free|aligned_alloc|posix_memalign|memalign|valloc|_Zn[wa]|_Zd[la])' || true)
  if [ -n "$allocators" ]; then
    echo "allocator imports:" $allocators
    exit 1
  fi
  linked=$(readelf -s -W "$program" | awk '{ print $8 }' | grep -E '^(mpfr_|__gmp|__mpfr)' | head -5 || true)
  if [ -n "$linked" ]; then
    echo "arbitrary-precision library linked in:" $linked
    exit 1
  fi
  echo "self-contained: 1 passed, 0 failed"
  ;;
*)
  echo "unknown check $check"; exit 2 ;;
esac
