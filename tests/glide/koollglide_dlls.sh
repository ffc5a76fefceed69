#!/usr/bin/env bash
# koollglide.exe binds only the Glide library and the system's kernel, user,
# multimedia and C runtime DLLs (static C++ runtimes, no GDI, no OpenGL):
#   koollglide_dlls.sh OBJDUMP koollglide.exe
set -euo pipefail
objdump=$1 exe=$2
want=$(printf '%s\n' glide2x.dll kernel32.dll msvcrt.dll user32.dll winmm.dll)
got=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: \(.*\)$/\1/p' | tr 'A-Z' 'a-z' | sort)
if [ "$got" != "$want" ]; then
  echo "koollglide.exe imports from other DLLs than expected:" >&2
  diff <(echo "$want") <(echo "$got") >&2 || true
  exit 1
fi
subsystem=$("$objdump" -p "$exe" | sed -n 's/^Subsystem[[:space:]]*[0-9a-f]*[[:space:]]*(\(.*\))$/\1/p')
[ "$subsystem" = "Windows GUI" ] || { echo "subsystem is '$subsystem', not Windows GUI" >&2; exit 1; }
echo "koollglide.exe: $(echo $got) ($subsystem)"
