#!/usr/bin/env bash
# Benchmarks of complexcalc, run by hand (not by CI). Prints Markdown tables on standard
# output; progress goes to standard error.
#
#   bench/run.sh [--program PATH] [--static-program PATH] [--soft-program PATH] [--runs N]
#                [--size MIB] [--pairs N] [--annotate]
#
# Without --program / --static-program / --soft-program it builds the program itself, with
# the cache variables of the default, static and soft-unit presets, in build-bench/,
# build-bench-static/ and build-bench-soft/ (tests off), so that it never touches another
# build directory.
#
# 1. One run of the dialogue (1,2) (3,4) (3,4), standard output to a file: instructions
#    (callgrind, total Ir), peak RSS (/usr/bin/time -v, address-space randomisation off,
#    median of several runs) and wall
#    time (repeated runs, see below), against a C program that only write(2)s
#    the same bytes and a C++ program that does the dialogue with std::complex and
#    iostreams, each compiled here dynamically and statically; and the program built on
#    the software unit against the default build (its own targets, and its hard
#    dialogues, are bench/soft_unit.sh's).
# 2. Long input, fifteen shapes of it (white space of four kinds before the first number,
#    blanks inside the parenthesis, zeros before the first other digit, after the point
#    and in an exponent; carriage returns in seven arrangements: after a trailing blank
#    or tab, after blanks and tabs, alone, around a line feed, after an indented blank
#    line), for both builds: user-space instructions per input byte
#    (callgrind on 4 MiB, less the same shape with 1 KiB), wall time against
#    `dd if=FILE of=/dev/null bs=512` on SIZE MiB of the same file, measured in pairs run
#    back to back (pairs.c, --pairs N of them), beside the same for the read(2) calls
#    alone (reads.c), and peak RSS against a one-line input.
#
# Needs: cmake, gcc, g++, valgrind, /usr/bin/time, dd; hyperfine (1.17 or later) is used
# for the dialogue's wall time when installed, else timeit.c.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bench="$root/bench"
program="" static_program="" soft_program="" runs=300 size_mib=64 pairs=15 annotate=0

while [ $# -gt 0 ]; do
    case "$1" in
        --program) program=$2; shift 2 ;;
        --static-program) static_program=$2; shift 2 ;;
        --soft-program) soft_program=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --size) size_mib=$2; shift 2 ;;
        --pairs) pairs=$2; shift 2 ;;
        --annotate) annotate=1; shift ;;
        -h|--help) sed -n "2,28p" "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done

for tool in gcc g++ valgrind /usr/bin/time dd; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done
# Wall time: hyperfine without a shell when it can feed standard input from a file
# (--input, hyperfine 1.17 on); otherwise timeit.c, the same loop of posix_spawn and
# waitpid. A shell in between would add its own start-up to every run.
hyperfine_input=0
if command -v hyperfine >/dev/null && hyperfine --help 2>/dev/null | grep -q -e '--input'; then
    hyperfine_input=1
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/calc-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
say() { echo "== $*" >&2; }

# ---- the programs ---------------------------------------------------------------------

build() {  # build DIR CMAKE-ARGS...: configures and builds complexcalc in DIR
    local dir=$1; shift
    say "building $dir"
    if ! { cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCALC_TESTS=OFF "$@" &&
           cmake --build "$dir" --target complexcalc -j "$(nproc)"; } >"$tmp/build.log" 2>&1; then
        tail -n 30 "$tmp/build.log" >&2
        echo "the build in $dir failed" >&2
        exit 1
    fi
}
if [ -z "$program" ]; then
    build "$root/build-bench"
    program="$root/build-bench/complexcalc"
fi
if [ -z "$static_program" ]; then
    build "$root/build-bench-static" -DCALC_STATIC=ON
    static_program="$root/build-bench-static/complexcalc"
fi
if [ -z "$soft_program" ]; then
    build "$root/build-bench-soft" -DCALC_UNIT=software
    soft_program="$root/build-bench-soft/complexcalc"
fi

say "compiling the comparison programs in $tmp"
gcc -O2 -o "$tmp/timeit" "$bench/timeit.c" -lm
gcc -O2 -o "$tmp/pairs" "$bench/pairs.c"
gcc -O2 -o "$tmp/reads" "$bench/reads.c"
gcc -O2 -o "$tmp/limit" "$bench/limit.c"
gcc -O2 -static -o "$tmp/limit-static" "$bench/limit.c"
g++ -std=c++20 -O2 -o "$tmp/stdcomplex" "$bench/stdcomplex.cpp"
g++ -std=c++20 -O2 -static -o "$tmp/stdcomplex-static" "$bench/stdcomplex.cpp"

# ---- inputs and the check of the output ----------------------------------------------

printf '(1,2)\n(3,4)\n(3,4)\n' >"$tmp/dialogue.in"
printf '(1,2) (3,4) (3,4)\n' >"$tmp/oneline.in"
"$tmp/limit" >"$tmp/expected.out"

check() {  # check PROGRAM INPUT [EXPECTED]: the output must be EXPECTED (the dialogue's bytes)
    local expected=${3:-$tmp/expected.out}
    "$1" <"$2" >"$tmp/check.out" 2>"$tmp/check.err" || true
    if ! cmp -s "$expected" "$tmp/check.out"; then
        echo "$1 on $(basename "$2") does not write the expected bytes:" >&2
        diff <(od -c "$expected") <(od -c "$tmp/check.out") | head -n 20 >&2
        head -c 500 "$tmp/check.err" >&2
        exit 1
    fi
}
for p in "$program" "$static_program" "$soft_program" "$tmp/stdcomplex" "$tmp/stdcomplex-static"; do
    check "$p" "$tmp/dialogue.in"
    check "$p" "$tmp/oneline.in"
done

# ---- measuring ------------------------------------------------------------------------

instructions() {  # instructions PROGRAM INPUT OUT -> total Ir of the whole process
    local out=$3
    valgrind --tool=callgrind --callgrind-out-file="$out" "$1" <"$2" >"$tmp/cg.out" 2>/dev/null || true
    awk '/^(summary|totals):/ { print $2; exit }' "$out"
}

# Peak RSS moves by up to 200 KiB from run to run with the random placement of the
# mappings; with address-space randomisation off (setarch -R) it is the same in every run.
norandom=()
setarch -R true 2>/dev/null && norandom=(setarch -R)

peak_rss() {  # peak_rss PROGRAM INPUT [RUNS] -> median peak RSS in KiB
    local n=${3:-9} i
    for ((i = 0; i < n; i++)); do
        "${norandom[@]}" /usr/bin/time -v -o "$tmp/time.txt" "$1" <"$2" >"$tmp/rss.out" 2>/dev/null || true
        awk -F': ' '/Maximum resident set size/ { print $2 }' "$tmp/time.txt"
    done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

wall() {  # wall RUNS WARMUP INPUT OUTPUT PROGRAM [ARGS...] -> "median_s stddev_s"
    local n=$1 warm=$2 in=$3 out=$4; shift 4
    if [ "$hyperfine_input" = 1 ]; then
        hyperfine -N --style none --warmup "$warm" --runs "$n" --input "$in" --output "$out" \
            --export-csv "$tmp/hf.csv" "$(printf '%q ' "$@")" >/dev/null 2>&1
        awk -F, 'NR == 2 { print $4, $3 }' "$tmp/hf.csv"
    else
        "$tmp/timeit" "$n" "$warm" "$in" "$out" "$@"
    fi
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
le() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }
us() { awk -v s="$1" 'BEGIN { printf "%.0f", s * 1e6 }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1e3 }'; }
verdict() { if "$@"; then echo met; else echo MISSED; fi; }

# ---- 1. one run of the dialogue -------------------------------------------------------

declare -A ir rss tmed tsd cg
names=(limit complexcalc complexcalc-soft stdcomplex limit-static complexcalc-static stdcomplex-static)
declare -A path=(
    [limit]="$tmp/limit" [complexcalc]="$program" [complexcalc-soft]="$soft_program"
    [stdcomplex]="$tmp/stdcomplex"
    [limit-static]="$tmp/limit-static" [complexcalc-static]="$static_program"
    [stdcomplex-static]="$tmp/stdcomplex-static")
declare -A label=(
    [limit]="C, write(2) only, dynamic" [complexcalc]="complexcalc, default build"
    [complexcalc-soft]="complexcalc, software unit"
    [stdcomplex]="C++ std::complex + iostream, dynamic"
    [limit-static]="C, write(2) only, static" [complexcalc-static]="complexcalc, static build"
    [stdcomplex-static]="C++ std::complex + iostream, static")
declare -A base=(
    [limit]=limit [complexcalc]=limit [complexcalc-soft]=limit [stdcomplex]=limit
    [limit-static]=limit-static [complexcalc-static]=limit-static
    [stdcomplex-static]=limit-static)

for n in "${names[@]}"; do
    say "dialogue: $n"
    cg[$n]="$tmp/callgrind.$n"
    ir[$n]=$(instructions "${path[$n]}" "$tmp/dialogue.in" "${cg[$n]}")
    rss[$n]=$(peak_rss "${path[$n]}" "$tmp/dialogue.in")
    read -r tmed[$n] tsd[$n] < <(wall "$runs" 30 "$tmp/dialogue.in" "$tmp/wall.out" "${path[$n]}")
done

tree=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)
if [ -n "$(git -C "$root" status --porcelain -- src CMakeLists.txt 2>/dev/null)" ]; then
    tree="$tree with uncommitted changes in src/"
fi
echo "Machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')," \
     "Linux $(uname -r), $(ldd --version 2>/dev/null | head -n 1 | sed 's/^ldd //'), gcc $(gcc -dumpfullversion)." \
     "Program: $(basename "$root") at $tree. Environment: $(env | wc -l) variables" \
     "(the C library's start-up scans them, so every total Ir grows with their number)." \
     "Peak RSS with address-space randomisation $([ ${#norandom[@]} -gt 0 ] && echo off || echo on)."
echo
echo "### One run of the dialogue (1,2) (3,4) (3,4), standard output to a file"
echo
echo "Ratios are against the C write(2)-only program of the same linkage; \"above C\" is the"
echo "difference in instructions, which depends far less on the environment."
echo
echo "| program | instructions (Ir) | ratio | above C (Ir) | peak RSS (KiB) | ratio | wall median (µs) | sd (µs) | ratio |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|"
for n in "${names[@]}"; do
    b=${base[$n]}
    sd=$(us "${tsd[$n]}")
    echo "| ${label[$n]} | ${ir[$n]} | $(ratio "${ir[$n]}" "${ir[$b]}") | $((ir[$n] - ir[$b])) | ${rss[$n]} |" \
         "$(ratio "${rss[$n]}" "${rss[$b]}") | $(us "${tmed[$n]}") | $sd |" \
         "$(ratio "${tmed[$n]}" "${tmed[$b]}") |"
done
echo

# ---- 2. long input ---------------------------------------------------------------------

# The shapes of long input: SHAPE BYTES writes the shape with BYTES bytes of its filler.
shapes=(line-feeds crlf-pairs spaces tabs spaces-in-parenthesis leading-zeros
        zeros-after-point zeros-in-exponent blank-crlf tab-crlf blank-tab-blank-crlf
        three-blanks-crlf lone-cr crlf-cr indented-blank-lines)
declare -A shape_label=(
    [line-feeds]="line feeds" [crlf-pairs]="CR LF pairs" [spaces]="spaces" [tabs]="tabs"
    [spaces-in-parenthesis]="spaces inside the parenthesis, before the real"
    [leading-zeros]="leading zeros \`(000…01,2)\`"
    [zeros-after-point]="zeros after the point \`(0.000…01,2)\`"
    [zeros-in-exponent]="zeros in an exponent \`(1e000…01,2)\`"
    [blank-crlf]="a trailing blank on every line \`\" \\r\\n\"\`"
    [tab-crlf]="a trailing tab on every line \`\"\\t\\r\\n\"\`"
    [blank-tab-blank-crlf]="\`\" \\t \\r\\n\"\`" [three-blanks-crlf]="\`\"   \\r\\n\"\`"
    [lone-cr]="lone carriage returns \`\"\\r\"\`" [crlf-cr]="\`\"\\r\\n\\r\"\`"
    [indented-blank-lines]="78 blanks, then \`\"\\r\\n\"\` (indented blank lines)")
repeat() {  # repeat PATTERN BYTES: the pattern over and over, BYTES bytes in all
    printf "$1" >"$tmp/repeat"
    while [ "$(stat -c %s "$tmp/repeat")" -lt "$2" ]; do
        cat "$tmp/repeat" "$tmp/repeat" >"$tmp/repeat.2"
        mv "$tmp/repeat.2" "$tmp/repeat"
    done
    head -c "$2" "$tmp/repeat"
}
shape() {  # shape NAME BYTES
    local rest='1,2)\n(3,4)\n(3,4)\n'
    case "$1" in
        line-feeds) repeat '\n' "$2"; printf "($rest" ;;
        crlf-pairs) repeat '\r\n' "$2"; printf "($rest" ;;
        spaces) repeat ' ' "$2"; printf "($rest" ;;
        tabs) repeat '\t' "$2"; printf "($rest" ;;
        spaces-in-parenthesis) printf '('; repeat ' ' "$2"; printf "$rest" ;;
        leading-zeros) printf '('; repeat '0' "$2"; printf "$rest" ;;
        zeros-after-point) printf '(0.'; repeat '0' "$2"; printf "$rest" ;;
        zeros-in-exponent) printf '(1e'; repeat '0' "$2"; printf "$rest" ;;
        blank-crlf) repeat ' \r\n' "$2"; printf "($rest" ;;
        tab-crlf) repeat '\t\r\n' "$2"; printf "($rest" ;;
        blank-tab-blank-crlf) repeat ' \t \r\n' "$2"; printf "($rest" ;;
        three-blanks-crlf) repeat '   \r\n' "$2"; printf "($rest" ;;
        lone-cr) repeat '\r' "$2"; printf "($rest" ;;
        crlf-cr) repeat '\r\n\r' "$2"; printf "($rest" ;;
        indented-blank-lines) repeat "$(printf '%78s' '')\\r\\n" "$2"; printf "($rest" ;;
    esac
}

big=$((4 * 1024 * 1024)) small=1024 bytes=$((size_mib * 1024 * 1024))
builds=(complexcalc complexcalc-static)
declare -A per_byte wall_p wall_dd wall_ratio p_rss one_rss floor_ratio
for n in "${builds[@]}"; do one_rss[$n]=$(peak_rss "${path[$n]}" "$tmp/oneline.in"); done
dd_path=$(command -v dd)
for i in "${shapes[@]}"; do
    say "long input: $i"
    shape "$i" "$small" >"$tmp/$i.small"
    shape "$i" "$big" >"$tmp/$i.big"
    shape "$i" "$bytes" >"$tmp/$i.in"
    # The output of the short form is the one every length of the shape must give.
    "$program" <"$tmp/$i.small" >"$tmp/$i.expected" 2>/dev/null || true
    # The reads the translation must make, alone, against dd: the least ratio possible.
    read -r _ _ floor_ratio[$i] < <("$tmp/pairs" "$pairs" 2 "$tmp/$i.in" "$tmp/wall.out" \
        "$tmp/reads" -- "$dd_path" "if=$tmp/$i.in" of=/dev/null bs=512)
    for n in "${builds[@]}"; do
        check "${path[$n]}" "$tmp/$i.small" "$tmp/$i.expected"
        check "${path[$n]}" "$tmp/$i.in" "$tmp/$i.expected"
        a=$(instructions "${path[$n]}" "$tmp/$i.big" "$tmp/callgrind.big")
        b=$(instructions "${path[$n]}" "$tmp/$i.small" "$tmp/callgrind.small")
        per_byte[$n.$i]=$(awk -v a="$a" -v b="$b" -v n=$((big - small)) 'BEGIN { printf "%.2f", (a - b) / n }')
        sync
        read -r wall_p[$n.$i] wall_dd[$n.$i] wall_ratio[$n.$i] < <("$tmp/pairs" "$pairs" 2 \
            "$tmp/$i.in" "$tmp/wall.out" "${path[$n]}" -- "$dd_path" "if=$tmp/$i.in" of=/dev/null bs=512)
        p_rss[$n.$i]=$(peak_rss "${path[$n]}" "$tmp/$i.in" 5)
    done
    rm -f "$tmp/$i.in" "$tmp/$i.big"
done

echo "### Long input: instructions per byte (callgrind, 4 MiB), and ${size_mib} MiB against dd, standard output to a file"
echo
echo "Instructions per byte: the total Ir with 4 MiB of the filler less the total with 1 KiB,"
echo "per byte of the difference (the dialogue and the fixed part of the shape cancel out)."
echo "Wall time: $pairs pairs of a run of the program and a run of"
echo "\`dd if=FILE of=/dev/null bs=512\` on the same file, back to back; the ratio is the"
echo "median of the pairs' ratios. \"Reads alone\": the same for bench/reads.c, which makes only"
echo "the read(2) calls of text input (512 bytes a request, one byte more after a request"
echo "that ends in a carriage return) and nothing else: no program keeping the translation's"
echo "rules goes below that ratio."
echo
echo "| input | program | instructions per byte | wall median (ms) | dd median (ms) | ratio to dd | reads alone, ratio to dd | peak RSS (KiB) | one-line input RSS (KiB) | difference (KiB) |"
echo "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|"
for i in "${shapes[@]}"; do
    for n in "${builds[@]}"; do
        k=$n.$i
        echo "| ${shape_label[$i]} | ${label[$n]} | ${per_byte[$k]} | $(ms "${wall_p[$k]}") |" \
             "$(ms "${wall_dd[$k]}") | ${wall_ratio[$k]} | ${floor_ratio[$i]} | ${p_rss[$k]} | ${one_rss[$n]} |" \
             "$((p_rss[$k] - one_rss[$n])) |"
    done
done
echo

# ---- targets --------------------------------------------------------------------------

cpp_runtime=$(ldd "$program" 2>&1 | grep -E 'libstdc\+\+|libgcc_s' || true)
echo "### Targets"
echo
echo "| target | measured | |"
echo "|---|---|---|"
echo "| default build <= 1.2x the dynamic C program's instructions |" \
     "$(ratio "${ir[complexcalc]}" "${ir[limit]}")x |" \
     "$(verdict le "${ir[complexcalc]}" "$(awk -v b="${ir[limit]}" 'BEGIN { print 1.2 * b }')") |"
echo "| default build <= 1.1x the dynamic C program's peak RSS |" \
     "$(ratio "${rss[complexcalc]}" "${rss[limit]}")x |" \
     "$(verdict le "${rss[complexcalc]}" "$(awk -v b="${rss[limit]}" 'BEGIN { print 1.1 * b }')") |"
echo "| static build <= 1.5x the static C program's instructions |" \
     "$(ratio "${ir[complexcalc-static]}" "${ir[limit-static]}")x |" \
     "$(verdict le "${ir[complexcalc-static]}" "$(awk -v b="${ir[limit-static]}" 'BEGIN { print 1.5 * b }')") |"
for n in complexcalc complexcalc-static; do
    s=${n/complexcalc/stdcomplex}
    ahead() { le "${ir[$n]}" "${ir[$s]}" && le "${rss[$n]}" "${rss[$s]}" && le "${tmed[$n]}" "${tmed[$s]}"; }
    echo "| ${label[$n]} ahead of std::complex ($( [ "$n" = complexcalc ] && echo dynamic || echo static)) |" \
         "Ir $(ratio "${ir[$n]}" "${ir[$s]}")x, RSS $(ratio "${rss[$n]}" "${rss[$s]}")x," \
         "time $(ratio "${tmed[$n]}" "${tmed[$s]}")x | $(verdict ahead) |"
done
echo "| software unit <= 1.2x the default build's instructions |" \
     "$(ratio "${ir[complexcalc-soft]}" "${ir[complexcalc]}")x |" \
     "$(verdict le "${ir[complexcalc-soft]}" "$(awk -v b="${ir[complexcalc]}" 'BEGIN { print 1.2 * b }')") |"
echo "| software unit below std::complex + iostream (dynamic) in instructions |" \
     "$(ratio "${ir[complexcalc-soft]}" "${ir[stdcomplex]}")x |" \
     "$(verdict le "${ir[complexcalc-soft]}" "${ir[stdcomplex]}") |"
echo "| software unit <= 1.1x the default build's peak RSS |" \
     "$(ratio "${rss[complexcalc-soft]}" "${rss[complexcalc]}")x |" \
     "$(verdict le "${rss[complexcalc-soft]}" "$(awk -v b="${rss[complexcalc]}" 'BEGIN { print 1.1 * b }')") |"
echo "| ldd of the default build shows no C++ runtime library |" \
     "$(ldd "$program" 2>&1 | awk '{ print $1 }' | paste -sd ' ' -) |" \
     "$(verdict test -z "$cpp_runtime") |"
echo
echo "Long input, each shape and build: at most 2 instructions per byte, at most 1.2x the time"
echo "of dd, and a peak RSS within 64 KiB of the one-line input."
echo
echo "| input | program | instructions per byte | | ratio to dd | | reads alone, ratio to dd | peak RSS above one line (KiB) | |"
echo "|---|---|---:|---|---:|---|---:|---:|---|"
for i in "${shapes[@]}"; do
    for n in "${builds[@]}"; do
        k=$n.$i
        more=$((p_rss[$k] - one_rss[$n]))
        echo "| ${shape_label[$i]} | ${label[$n]} | ${per_byte[$k]} | $(verdict le "${per_byte[$k]}" 2) |" \
             "${wall_ratio[$k]} | $(verdict le "${wall_ratio[$k]}" 1.2) | ${floor_ratio[$i]} |" \
             "$more | $(verdict le "$more" 64) |"
    done
done
echo

# ---- where the instructions go --------------------------------------------------------

if [ "$annotate" = 1 ]; then
    for n in complexcalc complexcalc-static limit limit-static; do
        echo "### Where the instructions go: ${label[$n]} (callgrind_annotate, exclusive Ir)"
        echo
        echo '```'
        callgrind_annotate "${cg[$n]}" 2>/dev/null |
            awk 'f && NF && !/^-+$/ && k++ < 25 { print } /file:function/ { f = 1 }' | sed 's/ \[[^]]*\]$//'
        echo '```'
        echo
    done
    for i in "${shapes[@]}"; do
        shape "$i" 1048576 >"$tmp/$i-1.in"
        instructions "$static_program" "$tmp/$i-1.in" "$tmp/callgrind.$i" >/dev/null
        echo "### Where the instructions go: ${label[complexcalc-static]}, ${shape_label[$i]}, 1 MiB (Ir per input byte)"
        echo
        echo '```'
        callgrind_annotate "$tmp/callgrind.$i" 2>/dev/null |
            awk 'f && NF && !/^-+$/ { ir = $1; gsub(",", "", ir); $1 = sprintf("%6.2f", ir / 1048576); if (k++ < 5) print }
                 /file:function/ { f = 1 }' | sed 's/ \[[^]]*\]$//'
        echo '```'
        echo
    done
fi
