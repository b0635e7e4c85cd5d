#!/usr/bin/env bash
# What the Debian package's hardening costs, run by hand (not by CI). Prints Markdown
# tables on standard output; progress goes to standard error.
#
#   bench/hardening.sh [--runs N]
#
# Builds the program four ways, each Release with the tests off, in build-bench-hardening-*/
# (so that it never touches another build directory), and strips each copy as the package
# does:
#   plain     the project's own build: position dependent, no hardening flags;
#   pie       the same, position independent (CALC_PIE) and nothing else;
#   no-now    the distribution's flags with all hardening but bindnow (dpkg-buildflags,
#             hardening=+all,-bindnow), position independent;
#   package   the distribution's flags with all hardening (hardening=+all), position
#             independent: what debian/rules builds.
# and bench/limit.c, the C program that only write(2)s the dialogue's bytes, twice: with
# -O2 -fno-pie -no-pie beside the plain build, and with the package's flags and -fPIE -pie
# beside the package.
#
# For each, in the same run and pair by pair: the instructions of one run of the dialogue
# (1,2) (3,4) (3,4) with standard output to a file (callgrind, the total Ir of the whole
# process), in this environment and under `env -i` (the C library's start-up scans the
# environment, so the totals depend on it); the peak RSS (/usr/bin/time -v, address-space
# randomisation off, the least of N runs). Then where the pages of the plain and the package
# build go: each mapping's resident pages while the program waits for X (the dialogue's last
# read, after every result but the last five), beside a C program that writes the first
# prompt and waits for its input, built both ways too.
#
# Needs: cmake, gcc, g++, valgrind, /usr/bin/time, setarch, dpkg-buildflags, python3.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bench="$root/bench"
runs=5
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs=$2; shift 2 ;;
        -h|--help) sed -n "2,29p" "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done
for tool in cmake gcc g++ valgrind /usr/bin/time setarch dpkg-buildflags python3; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/calc-hardening.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
say() { echo "== $*" >&2; }

# The distribution's flags, as debian/rules gets them (CPPFLAGS joined to the compiler's,
# as debhelper does for CMake).
flags() {  # flags HARDENING VARIABLE
    DEB_BUILD_MAINT_OPTIONS=hardening=$1 dpkg-buildflags --get "$2"
}
compile_flags() { echo "$(flags "$1" CPPFLAGS) $(flags "$1" "$2")"; }

build() {  # build NAME CMAKE-ARGS...: configures, builds and strips complexcalc
    local name=$1 dir="$root/build-bench-hardening-$1"; shift
    say "building $dir"
    if ! { cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCALC_TESTS=OFF "$@" &&
           cmake --build "$dir" --target complexcalc -j "$(nproc)"; } >"$tmp/build.log" 2>&1; then
        tail -n 30 "$tmp/build.log" >&2
        echo "the build in $dir failed" >&2
        exit 1
    fi
    strip --remove-section=.comment --remove-section=.note -o "$tmp/$name" "$dir/complexcalc"
}
# Each configure starts from an empty cache, so that no flag of an earlier run stays.
for name in plain pie no-now package; do rm -rf "$root/build-bench-hardening-$name"; done
build plain -DCALC_PIE=OFF
build pie -DCALC_PIE=ON
build no-now -DCALC_PIE=ON -DCMAKE_CXX_FLAGS="$(compile_flags +all,-bindnow CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flags +all,-bindnow LDFLAGS)"
build package -DCALC_PIE=ON -DCMAKE_CXX_FLAGS="$(compile_flags +all CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flags +all LDFLAGS)"

say "compiling the C programs in $tmp"
# A C program that writes the first prompt and waits for its input: the floor for a process
# that is waiting at a prompt.
cat >"$tmp/prompt.c" <<'EOF'
#include <unistd.h>
static const char prompt[] = "Enter complex number A in the form (real,imag): ";
int main(void) {
    char line[64];
    if (write(1, prompt, sizeof prompt - 1) != (ssize_t)(sizeof prompt - 1)) return 1;
    return read(0, line, sizeof line) < 0;
}
EOF
c_plain=(-O2 -fno-pie -no-pie)
# shellcheck disable=SC2207
c_package=($(compile_flags +all CFLAGS) -fPIE -pie $(flags +all LDFLAGS))
for source in limit prompt; do
    src="$bench/limit.c"
    [ "$source" = prompt ] && src="$tmp/prompt.c"
    gcc "${c_plain[@]}" -o "$tmp/$source-plain" "$src"
    gcc "${c_package[@]}" -o "$tmp/$source-package" "$src"
    strip "$tmp/$source-plain" "$tmp/$source-package"
done

printf '(1,2)\n(3,4)\n(3,4)\n' >"$tmp/dialogue.in"
"$tmp/limit-plain" >"$tmp/expected.out"
for p in plain pie no-now package; do
    "$tmp/$p" <"$tmp/dialogue.in" >"$tmp/check.out"
    cmp -s "$tmp/expected.out" "$tmp/check.out" ||
        { echo "the $p build does not write the dialogue's bytes" >&2; exit 1; }
done
printf '(1,2)\n(0,0)\n' >"$tmp/fault.in"
"$tmp/plain" <"$tmp/fault.in" >"$tmp/fault.plain" 2>&1 && { echo "no fault" >&2; exit 1; }
"$tmp/package" <"$tmp/fault.in" >"$tmp/fault.package" 2>&1 && { echo "no fault" >&2; exit 1; }
cmp -s "$tmp/fault.plain" "$tmp/fault.package" ||
    { echo "the package build reports a fault differently" >&2; exit 1; }

# ---- measuring ------------------------------------------------------------------------

instructions() {  # instructions PROGRAM [env -i] -> total Ir of the whole process
    local out="$tmp/cg.out"
    "${@:2}" valgrind --tool=callgrind --callgrind-out-file="$out" "$1" \
        <"$tmp/dialogue.in" >"$tmp/run.out" 2>/dev/null || true
    awk '/^(summary|totals):/ { print $2; exit }' "$out"
}
peak_rss() {  # peak_rss PROGRAM -> least peak RSS of $runs runs, in KiB
    local i
    for ((i = 0; i < runs; i++)); do
        setarch -R /usr/bin/time -v -o "$tmp/time.txt" "$1" <"$tmp/dialogue.in" >"$tmp/run.out" 2>/dev/null || true
        awk -F': ' '/Maximum resident set size/ { print $2 }' "$tmp/time.txt"
    done | sort -n | head -n 1
}

declare -A ir ir_bare rss
names=(limit-plain plain pie no-now package limit-package)
declare -A path label
for n in "${names[@]}"; do path[$n]="$tmp/$n"; done
label=([limit-plain]="C, write(2) only, -O2 -fno-pie -no-pie"
       [plain]="complexcalc, the project's build (position dependent)"
       [pie]="complexcalc, position independent only"
       [no-now]="complexcalc, all hardening but -z now"
       [package]="complexcalc, the package's build (all hardening)"
       [limit-package]="C, write(2) only, the package's flags, -fPIE -pie")
for n in "${names[@]}"; do
    say "measuring $n"
    ir[$n]=$(instructions "${path[$n]}")
    ir_bare[$n]=$(instructions "${path[$n]}" env -i)
    rss[$n]=$(peak_rss "${path[$n]}")
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
signed() { awk -v d="$1" 'BEGIN { printf "%+d", d }'; }

tree=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)
echo "Machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')," \
     "Linux $(uname -r), $(ldd --version 2>/dev/null | head -n 1 | sed 's/^ldd //'), gcc $(gcc -dumpfullversion)," \
     "dpkg-buildflags $(dpkg-buildflags --version | sed -n '1s/.* version \(.*\)\.$/\1/p')." \
     "Program: $(basename "$root") at $tree. Environment: $(env | wc -l) variables."
echo
echo "Package flags: \`$(compile_flags +all CXXFLAGS)\`, \`$(flags +all LDFLAGS)\`, -fPIE -pie."
echo
echo "#### One run of the dialogue, standard output to a file"
echo
echo "\"+ against plain\" is the difference from the project's build (or, for the C programs,"
echo "from the position-dependent C program); the last column's ratio is against the C"
echo "program built the same way."
echo
echo "| program | Ir | + against plain | Ir under env -i | + against plain | peak RSS (KiB) | + against plain | Ir ratio to the same-flag C | RSS ratio to the same-flag C |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|"
for n in "${names[@]}"; do
    case $n in
        limit-*) base=limit-plain c=$n ;;
        plain|pie) base=plain c=limit-plain ;;
        *) base=plain c=limit-package ;;
    esac
    echo "| ${label[$n]} | ${ir[$n]} | $(signed $((ir[$n] - ir[$base]))) | ${ir_bare[$n]} |" \
         "$(signed $((ir_bare[$n] - ir_bare[$base]))) | ${rss[$n]} | $(signed $((rss[$n] - rss[$base]))) |" \
         "$(ratio "${ir[$n]}" "${ir[$c]}") | $(ratio "${rss[$n]}" "${rss[$c]}") |"
done
echo
echo "Of the package's cost: position independence $(signed $((ir[pie] - ir[plain]))) Ir," \
     "the flags but bindnow $(signed $((ir[no-now] - ir[pie]))), -z now $(signed $((ir[package] - ir[no-now])))."
echo
verdict() { if awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; then echo met; else echo MISSED; fi; }
ir_ratio=$(ratio "${ir[package]}" "${ir[limit-package]}")
rss_ratio=$(ratio "${rss[package]}" "${rss[limit-package]}")
echo "| target | measured | |"
echo "|---|---|---|"
echo "| the package's build <= 1.2x the instructions of the C program with the same flags | ${ir_ratio}x | $(verdict "$ir_ratio" 1.2) |"
echo "| the package's build <= 1.1x the peak RSS of the C program with the same flags | ${rss_ratio}x | $(verdict "$rss_ratio" 1.1) |"
echo

# ---- where the pages go ---------------------------------------------------------------

# The resident pages of each mapping while the process waits at a read: the program's file
# (code, read-only data and relocated data, data), its zero-filled data, the heap, the
# stack, the C library, the dynamic loader and the kernel's pages.
cat >"$tmp/pages.py" <<'EOF'
import os, re, subprocess, sys

def snapshot(program, data, prompt):
    child = subprocess.Popen(["setarch", "-R", program], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    child.stdin.write(data.encode())
    child.stdin.flush()
    seen = b""
    while not seen.endswith(prompt.encode()):
        chunk = os.read(child.stdout.fileno(), 4096)
        if not chunk:
            raise SystemExit(program + " ended before its prompt")
        seen += chunk
    pages = {}
    name = None
    previous_file = None
    with open("/proc/%d/smaps" % child.pid) as smaps:
        for line in smaps:
            head = re.match(r"^[0-9a-f]+-[0-9a-f]+ (\S+) ([0-9a-f]+) \S+ \S+\s*(.*)$", line)
            if head:
                perms, offset, path = head.groups()
                base = os.path.basename(path)
                if path == os.path.realpath(program) or path == program:
                    name = {"r-xp": "program code", "rw-p": "program data"}.get(
                        perms, "program read-only data")
                elif path == "" and previous_file == "program":
                    name = "program zero-filled data"
                elif path.startswith("["):
                    name = {"[heap]": "heap", "[stack]": "stack"}.get(path, "kernel (vdso, vvar)")
                elif base.startswith("libc.so"):
                    if perms == "r-xp":
                        name = "C library code"
                    elif perms == "rw-p":
                        name = "C library data"
                    elif int(offset, 16) == 0:
                        name = "C library symbol tables (its first mapping)"
                    else:
                        name = "C library read-only data"
                elif base.startswith("ld-linux"):
                    name = "dynamic loader"
                else:
                    name = "other (%s)" % (base or "anonymous")
                previous_file = "program" if name.startswith("program") else None
                continue
            rss = re.match(r"^Rss:\s+(\d+) kB", line)
            if rss and name:
                pages[name] = pages.get(name, 0) + int(rss.group(1)) // 4
    child.stdin.write(b"(3,4)\n")
    child.stdin.close()
    child.stdout.read()
    child.wait()
    return pages

programs = sys.argv[1:]
dialogue = ("(1,2)\n(3,4)\n", "Enter complex number X in the form (real,imag): ")
prompt = ("", "Enter complex number A in the form (real,imag): ")
rows = []
columns = []
for path, label in zip(programs[0::2], programs[1::2]):
    waits = prompt if "C " in label else dialogue
    columns.append((label, snapshot(path, *waits)))
names = sorted({n for _, p in columns for n in p})
print("| mapping | " + " | ".join(label for label, _ in columns) + " |")
print("|---|" + "---:|" * len(columns))
for n in names:
    print("| %s | %s |" % (n, " | ".join(str(p.get(n, 0)) for _, p in columns)))
print("| all (pages of 4 KiB) | %s |" % " | ".join(str(sum(p.values())) for _, p in columns))
EOF
echo "#### Resident pages while waiting at a read (address-space randomisation off)"
echo
echo "complexcalc waits for X, after the first ten results; the C program waits for the input"
echo "after its first prompt."
echo
python3 "$tmp/pages.py" "$tmp/prompt-plain" "C prompt, -fno-pie" "$tmp/plain" "complexcalc, plain" \
    "$tmp/prompt-package" "C prompt, package flags" "$tmp/package" "complexcalc, package"
