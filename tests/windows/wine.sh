#!/bin/sh
# Runs a Windows program under Wine in the given prefix, making the prefix first when it
# does not exist yet (once; its start-up messages are not the program's):
#   wine.sh <prefix> <program.exe> [arguments...]
#   wine.sh <prefix>        only makes the prefix (the tests' set-up, so that no test's own
#                           time limit includes Wine's first start)
# Wine's own diagnostics are off, so that standard error holds only what the program wrote.
set -e
prefix=$1
shift
# Wine takes an absolute prefix only.
case $prefix in /*) ;; *) prefix=$PWD/$prefix ;; esac
export WINEPREFIX="$prefix" WINEDEBUG=-all
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$(dirname "$prefix")"
  # Two builds may start at once: one makes the prefix, the other waits for it.
  (
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
      "$wine" wineboot --init >/dev/null 2>&1 </dev/null || true
      wineserver -w 2>/dev/null || true
    fi
  ) 9>"$prefix.lock"
fi
[ $# -gt 0 ] || exit 0
exec "$wine" "$@"
