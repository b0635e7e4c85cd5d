#!/usr/bin/env bash
# The software unit against the x87 build, run by hand (not by CI): instructions of the
# sample dialogue and of hard dialogues (callgrind, standard output to a file), stripped
# size and peak RSS, each beside the x87 build's own figure measured in the same run.
# Prints a Markdown table on standard output; progress goes to standard error.
#
#   bench/soft_unit.sh [--program PATH] [--soft-program PATH]
#
# Without the options it builds both programs (tests off) in build-bench/ and
# build-bench-soft/. Needs cmake, g++, valgrind, /usr/bin/time, strip.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
program="" soft_program=""
while [ $# -gt 0 ]; do
    case "$1" in
        --program) program=$2; shift 2 ;;
        --soft-program) soft_program=$2; shift 2 ;;
        -h|--help) sed -n "2,10p" "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done
for tool in cmake valgrind /usr/bin/time strip; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/calc-soft-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
say() { echo "== $*" >&2; }

build() {  # build DIR CMAKE-ARGS...
    local dir=$1; shift
    say "building $dir"
    if ! { cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCALC_TESTS=OFF "$@" &&
           cmake --build "$dir" --target complexcalc -j "$(nproc)"; } >"$tmp/build.log" 2>&1; then
        tail -n 30 "$tmp/build.log" >&2
        exit 1
    fi
}
if [ -z "$program" ]; then
    build "$root/build-bench"
    program="$root/build-bench/complexcalc"
fi
if [ -z "$soft_program" ]; then
    build "$root/build-bench-soft" -DCALC_UNIT=software
    soft_program="$root/build-bench-soft/complexcalc"
fi

# Total instructions of one run, standard input from FILE, standard output to a file;
# ENV is "bench" (this environment) or "empty" (env -i).
instructions() {  # instructions PROGRAM FILE ENV
    local prefix=()
    [ "$3" = empty ] && prefix=(env -i)
    "${prefix[@]}" valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.out" \
        "$1" <"$2" >"$tmp/out" 2>"$tmp/err" || true
    awk '/^totals:/ { print $2 }' "$tmp/cg.out"
}
norandom=()
setarch -R true 2>/dev/null && norandom=(setarch -R)
peak_rss() {  # peak_rss PROGRAM FILE: the smallest of 11 runs, in KiB
    local best="" kib
    for _ in $(seq 11); do
        "${norandom[@]}" /usr/bin/time -f %M -o "$tmp/rss" "$1" <"$2" >/dev/null 2>&1 || true
        kib=$(tail -n 1 "$tmp/rss")
        if [ -z "$best" ] || [ "$kib" -lt "$best" ]; then best=$kib; fi
    done
    echo "$best"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v a="$1" -v b="$2" -v l="$3" 'BEGIN { print (a <= l * b) ? "met" : "MISSED" }'; }

# The dialogues: NAME and the three numbers typed.
names=(sample large-angles log-exp-reports overflow-end divide-end subnormals)
declare -A input=(
    [sample]=$'(1,2)\n(3,4)\n(3,4)\n'
    [large-angles]=$'(1e10,1)\n(0,1e12)\n(1e15,3)\n'
    [log-exp-reports]=$'(0,0)\n(-1,0)\n(-4,0)\n'
    [overflow-end]=$'(1e300,1e300)\n(1e300,-1e300)\n(1,1)\n'
    [divide-end]=$'(1,2)\n(0,0)\n(1,1)\n'
    [subnormals]=$'(1e-310,4.9e-324)\n(3e-320,-2e-315)\n(1e-320,0)\n')
declare -A limit=([sample]=1.2 [sample-empty]=1.3)

echo "Machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')." \
     "Program: $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)." \
     "Environment: $(env | wc -l) variables."
echo
echo "| dialogue | x87 build (Ir) | software unit (Ir) | ratio | target | verdict |"
echo "|---|---:|---:|---:|---:|---|"
for n in "${names[@]}"; do
    printf '%s' "${input[$n]}" >"$tmp/$n.in"
    for env in bench empty; do
        [ "$env" = empty ] && [ "$n" != sample ] && continue
        say "dialogue $n ($env environment)"
        hw=$(instructions "$program" "$tmp/$n.in" "$env")
        sw=$(instructions "$soft_program" "$tmp/$n.in" "$env")
        key=$n
        [ "$env" = empty ] && key=$n-empty
        lim=${limit[$key]:-1.5}
        label=$n
        [ "$env" = empty ] && label="$n, env -i"
        echo "| $label | $hw | $sw | $(ratio "$sw" "$hw") | ${lim}x | $(verdict "$sw" "$hw" "$lim") |"
    done
done
echo

cp "$program" "$tmp/hw" && strip "$tmp/hw"
cp "$soft_program" "$tmp/sw" && strip "$tmp/sw"
hw_size=$(stat -c %s "$tmp/hw")
sw_size=$(stat -c %s "$tmp/sw")
hw_rss=$(peak_rss "$program" "$tmp/sample.in")
sw_rss=$(peak_rss "$soft_program" "$tmp/sample.in")
echo "| measure | x87 build | software unit | ratio | target | verdict |"
echo "|---|---:|---:|---:|---|---|"
echo "| stripped size (bytes) | $hw_size | $sw_size | $(ratio "$sw_size" "$hw_size") | <= 102400 bytes |" \
     "$(awk -v s="$sw_size" 'BEGIN { print (s <= 102400) ? "met" : "MISSED" }') |"
echo "| peak RSS, sample dialogue (KiB, least of 11) | $hw_rss | $sw_rss | $(ratio "$sw_rss" "$hw_rss") |" \
     "<= 1.1x | $(verdict "$sw_rss" "$hw_rss" 1.1) |"
