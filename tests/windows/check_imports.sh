#!/bin/sh
# The Windows program imports Windows's own libraries only: the kernel's and the C
# library's, no libstdc++, libgcc or winpthread DLL that a user would have to find.
#   check_imports.sh <objdump> <program.exe>
set -eu
imports=$("$1" -p "$2" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort)
echo "imports: $(echo $imports)"
[ -n "$imports" ] || { echo "no import table found"; exit 1; }
for dll in $imports; do
  case "$dll" in
    KERNEL32.dll|msvcrt.dll) ;;
    *) echo "imports $dll, which is not a Windows system library"; exit 1 ;;
  esac
done
