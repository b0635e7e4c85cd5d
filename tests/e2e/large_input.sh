#!/usr/bin/env bash
# A gibibyte of blank lines through a pipe before the first number: the run finishes with
# the same bytes as the plain dialogue, and its peak memory does not grow with the input
# (the input is consumed 512 bytes at a time, never held).
#
# The memory verdict must not depend on the machine. The peak resident size of one run of
# the same program on the same input moves by up to about 300 KiB between runs (measured:
# 1016-1264 KiB on the x87 build, 1412-1708 KiB on the software unit), with the pages of
# the C library that happen to be faulted in. So the plain dialogue runs several times and
# its largest figure is the baseline, the measured runs have address-space randomisation off
# where the system allows it, and the limit is growth against the input's size: at most
# 4 MiB for 1 GiB of input, more than twice the whole process's footprint and over ten
# times the spread, yet a program that kept even 1/256 of its input would fail it.
set -euo pipefail
program=$1
size=${2:-1073741824}
dialogue=$'(1,2)\n(3,4)\n(3,4)\n'
plain_runs=5
growth_limit_kib=4096
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The same layout in every run, when the kernel lets us turn randomisation off.
fixed_layout=()
if setarch -R true 2>/dev/null; then fixed_layout=(setarch -R); fi

measure() {  # measure NAME: stdin to the program, its stdout and peak RSS (KiB) into $tmp
  "${fixed_layout[@]}" /usr/bin/time -f %M -o "$tmp/$1.rss" "$program" >"$tmp/$1.out"
}

baseline=0
for ((run = 1; run <= plain_runs; run++)); do
  printf '%s' "$dialogue" | measure plain
  rss=$(tail -n 1 "$tmp/plain.rss")
  ((rss > baseline)) && baseline=$rss
done
{ head -c "$size" /dev/zero | tr '\0' '\n'; printf '%s' "$dialogue"; } | measure large
cmp "$tmp/plain.out" "$tmp/large.out"
large=$(tail -n 1 "$tmp/large.rss")
echo "peak RSS: at most $baseline KiB over $plain_runs runs of the plain dialogue," \
     "$large KiB after $size bytes of blank lines (limit: $growth_limit_kib KiB more)"
((large - baseline <= growth_limit_kib)) || { echo "memory grew with the input"; exit 1; }
