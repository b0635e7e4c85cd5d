#!/usr/bin/env bash
# The software unit against the x87 build, run by hand (not by CI): instructions of the
# sample dialogue and of hard dialogues, each pair counted in the same run on the processor
# itself by single-stepping (stepcount.c), both builds alike; then stripped size and peak
# RSS. Each row gives the x87 build's own figure beside the unit's, how the run ended, and
# checks that both builds wrote the same bytes to standard output and standard error and
# ended with the same status. Prints Markdown tables on standard output; progress goes to
# standard error.
#
#   bench/soft_unit.sh [--program PATH] [--soft-program PATH]
#
# Without the options it builds both programs (tests off) in build-bench/ and
# build-bench-soft/. Needs cmake, gcc, g++, /usr/bin/time, strip, and ptrace allowed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
program="" soft_program=""
while [ $# -gt 0 ]; do
    case "$1" in
        --program) program=$2; shift 2 ;;
        --soft-program) soft_program=$2; shift 2 ;;
        -h|--help) sed -n "2,13p" "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done
for tool in cmake gcc /usr/bin/time strip; do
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

# The counter: every user-mode instruction of the process, single-stepped under ptrace.
# valgrind would not do for the x87 build: its x87 computes with 64-bit significands and
# never traps, so the fault endings would run on to the end of the dialogue there.
gcc -O2 -o "$tmp/stepcount" "$root/bench/stepcount.c"

# count PROGRAM FILE ENV TAG: runs PROGRAM on FILE (ENV "bench": this environment; "empty":
# env -i), its standard output and error into $tmp/TAG.out and .err, and leaves
# "INSTRUCTIONS STATUS" in $tmp/TAG.count.
count() {
    local prefix=()
    [ "$3" = empty ] && prefix=(env -i)
    "${prefix[@]}" "$tmp/stepcount" "$tmp/$4.count" "$1" <"$2" >"$tmp/$4.out" 2>"$tmp/$4.err"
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

# N pseudo-random decimal digits from SEED (the first one not 0), the same on every machine.
digits() {
    awk -v n="$1" -v x="$2" 'BEGIN {
        for (i = 0; i < n; i++) {
            x = (x * 1103515245 + 12345) % 2147483648
            d = int(x / 65536) % 10
            if (i == 0 && d == 0) d = 7
            printf "%d", d
        }
    }'
}
zeros() { printf "%0${1}d" 0; }

# The dialogues: NAME and the three numbers typed.
names=(sample large-angles log-exp-reports overflow-end divide-end subnormals
       thousand-digit-pairs long-numbers)
declare -A input=(
    [sample]=$'(1,2)\n(3,4)\n(3,4)\n'
    [large-angles]=$'(1e10,1)\n(0,1e12)\n(1e15,3)\n'
    [log-exp-reports]=$'(0,0)\n(-1,0)\n(-4,0)\n'
    [overflow-end]=$'(1e300,1e300)\n(1e300,-1e300)\n(1,1)\n'
    [divide-end]=$'(1,2)\n(0,0)\n(1,1)\n'
    [subnormals]=$'(1e-310,4.9e-324)\n(3e-320,-2e-315)\n(1e-320,0)\n'
    # Six parts of 1,000 digits each, all of them folded into the digit value.
    [thousand-digit-pairs]="(0.$(digits 1000 1),$(digits 1000 2)e-997)
($(digits 1000 3)e-999,-0.$(digits 1000 4))
(0.$(digits 1000 5),$(digits 1000 6)e-998)
"
    # Long numbers of each shape the reader takes, 250 to 600 digits: a point inside the
    # digits, zeros after the point before the first other digit, digits with an
    # exponent, a scale that the power of ten handles and one beyond it.
    [long-numbers]="($(digits 10 7).$(digits 290 8),0.$(zeros 100)$(digits 400 9))
(-$(digits 500 10)e-499,$(digits 200 11).$(digits 100 12)e-198)
($(digits 250 13)e-240,-0.000$(digits 600 14)e2)
")
declare -A limit=([sample]=1.2 [sample-empty]=1.3)
declare -A about=(
    [sample]="(1,2) (3,4) (3,4)"
    [large-angles]="powers and roots of arguments up to 1e15"
    [log-exp-reports]="the math error reports of log and exp"
    [overflow-end]="ends with the overflow fault"
    [divide-end]="ends with the division-by-zero fault"
    [subnormals]="subnormal parts; ends with a fault"
    [thousand-digit-pairs]="six parts of 1,000 digits"
    [long-numbers]="six parts of 250 to 600 digits, every shape")

echo "Machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')." \
     "Program: $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)." \
     "Environment: $(env | wc -l) variables."
echo
echo "Instructions of the whole process (start-up, dynamic loader and exit included), both"
echo "builds counted by single-stepping them on the processor (bench/stepcount.c), standard"
echo "output to a file; the ending is the exit status both builds gave (3: a trapped fault)."
echo
echo "| dialogue | what it shows | ending | x87 build | software unit | ratio | target | verdict |"
echo "|---|---|---:|---:|---:|---:|---:|---|"
failed=0
for n in "${names[@]}"; do
    printf '%s' "${input[$n]}" >"$tmp/$n.in"
    for env in bench empty; do
        [ "$env" = empty ] && [ "$n" != sample ] && continue
        say "dialogue $n ($env environment)"
        count "$program" "$tmp/$n.in" "$env" hw &
        count "$soft_program" "$tmp/$n.in" "$env" sw &
        wait
        read -r hw hw_status <"$tmp/hw.count"
        read -r sw sw_status <"$tmp/sw.count"
        key=$n label=$n
        [ "$env" = empty ] && key=$n-empty label="$n, env -i"
        lim=${limit[$key]:-1.5}
        result=$(verdict "$sw" "$hw" "$lim")
        if [ "$hw_status" != "$sw_status" ] || ! cmp -s "$tmp/hw.out" "$tmp/sw.out" ||
           ! cmp -s "$tmp/hw.err" "$tmp/sw.err"; then
            result="OUTPUTS DIFFER (status $hw_status / $sw_status)"
            failed=1
        fi
        echo "| $label | ${about[$n]} | $hw_status | $hw | $sw | $(ratio "$sw" "$hw") | ${lim}x | $result |"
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
exit "$failed"
