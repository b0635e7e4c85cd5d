#!/usr/bin/env bash
# A gibibyte of blank lines through a pipe before the first number: the run finishes with
# the same bytes as the plain dialogue, and its peak memory stays that of the plain one
# (the input is consumed 512 bytes at a time, never held).
set -euo pipefail
program=$1
size=${2:-1073741824}
dialogue=$'(1,2)\n(3,4)\n(3,4)\n'
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

measure() {  # measure NAME: stdin to the program, its stdout and peak RSS into $tmp
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f %M -o "$tmp/$1.rss" "$program" >"$tmp/$1.out"
  else
    "$program" >"$tmp/$1.out"
  fi
}

printf '%s' "$dialogue" | measure plain
{ head -c "$size" /dev/zero | tr '\0' '\n'; printf '%s' "$dialogue"; } | measure large
cmp "$tmp/plain.out" "$tmp/large.out"
if [ -x /usr/bin/time ]; then
  plain=$(tail -n 1 "$tmp/plain.rss")
  large=$(tail -n 1 "$tmp/large.rss")
  echo "peak RSS: $plain KiB for the plain dialogue, $large KiB after $size bytes of blank lines"
  [ $((large - plain)) -le 256 ] || { echo "memory grew with the input"; exit 1; }
fi
