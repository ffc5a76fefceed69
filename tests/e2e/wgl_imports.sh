#!/usr/bin/env bash
# koollwgl.exe binds only the system's OpenGL, GDI, user, kernel and multimedia
# libraries, and the system's C runtime (msvcrt.dll, which mingw-w64's static
# runtimes still call): nothing else needs to sit beside it.
# Usage: wgl_imports.sh OBJDUMP KOOLLWGL.EXE
set -uo pipefail
objdump=$1 exe=$2
headers=$("$objdump" -p "$exe") || { echo "FAIL - cannot read $exe"; exit 1; }
imports=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$headers" | sort | tr '\n' ' ')
expected="gdi32.dll kernel32.dll msvcrt.dll opengl32.dll user32.dll winmm.dll "
echo "imports: $imports"
[ "$imports" = "$expected" ] || { echo "FAIL - expected: $expected"; exit 1; }
grep -q 'file format pei-x86-64' <<<"$headers" || { echo "FAIL - not a 64-bit Windows program"; exit 1; }
# The GUI subsystem: no console window opens beside the game.
grep -Eq '^Subsystem[[:space:]]+0*2[[:space:]]' <<<"$headers" || { echo "FAIL - not a GUI program"; exit 1; }
echo "ok"
