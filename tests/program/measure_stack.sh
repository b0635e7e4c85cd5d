#!/usr/bin/env bash
# How much stack each dialogue takes: below the memory check at start ("main") and of the
# SIGFPE entry's own stack ("entry", the kernel's frame included), by measure_stack.py
# under gdb. The figures of src/program/memory_check.cpp and src/platform/process_posix.cpp come
# from here. Usage: measure_stack.sh PROGRAM (a build with its symbols, not stripped).
# The sanitizer build's end runs the leak check, which cannot run under a debugger: there
# it is left out (detect_leaks=0), and the stack test covers it.
set -euo pipefail
program=$1
here=$(dirname "$0")
read -r at size < <(nm -S "$program" | awk '/_ZN4calc8platform12_GLOBAL__N_111entry_stackE/ {print $1, $2}')
dialogues=(
  $'(1,2)\n(3,4)\n(3,4)\n'         # the worked example
  $'(0,0)\n(-1,0)\n(3,4)\n'        # math errors: log's SING, exp's OVERFLOW
  $'(1,2)\n(0,0)\n(3,4)\n'         # 0 / 0 in the quotient
  $'(1,0)\n(1e-200,1e-200)\n'      # division by zero
  $'(1,0)\n(1e200,1e200)\n'        # overflow in the norm
  $'(2,0)\n(0,1e17)\n(3,4)\n'      # the trap from inside pow's sine
  $'(1,2)\n(3,4)\n(1e200,0)\n'     # the square overflows
  $'(1,2)\n(3,4)\n(1e-310,1e-310)\n'  # subnormal parts, division by zero
  "(1$(printf '0%.0s' $(seq 4999)),0)"$'\n(3,4)\n(3,4)\n'  # the trap inside the reader
)
input=$(mktemp)
trap 'rm -f "$input"' EXIT
for d in "${dialogues[@]}"; do
  printf '%s' "$d" >"$input"
  ASAN_OPTIONS=detect_leaks=0:handle_sigfpe=0:allow_user_segv_handler=1 \
    gdb -q -batch -ex "set \$entry_stack_at = 0x$at" -ex "set \$entry_stack_size = 0x$size" \
      -x "$here/measure_stack.py" --args "$program" <"$input" 2>/dev/null |
    awk -v d="$(head -c 40 "$input" | tr '\n' ' ')" '/^(main|entry) [0-9]+$/ {m = m " " $0} END {print d ":" m}'
done
