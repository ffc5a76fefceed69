#!/usr/bin/env bash
# The Windows programs load on the oldest Windows their headers name: the
# header's OS and subsystem versions are that minimum, and every function the
# import tables bind is one that Windows offers (the list beside this script,
# windows_minimum/*.imports). A library shipped beside the programs (our
# glide2x.dll) is given as a file too: imports from it must be among its
# exports.
# Usage: windows_imports.sh OBJDUMP LIST MAJOR.MINOR FILE...
set -uo pipefail
objdump=$1 list=$2 minimum=$3
shift 3

failures=0
fail() { echo "FAIL - $1"; failures=$((failures + 1)); }

# The list without its comments: "library function" a line.
offered=$(grep -v '^#' "$list" | grep -v '^[[:space:]]*$')

# Libraries among the files, by lower-case name, with their export tables.
declare -A exports
for file in "$@"; do
  name=$(basename "$file" | tr '[:upper:]' '[:lower:]')
  case $name in
    *.dll)
      exports[$name]=$("$objdump" -p "$file" |
        awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && /^$/ { on = 0 }
             on && /^\t\[ *[0-9]+\] / { print $3 }')
      ;;
  esac
done

for file in "$@"; do
  headers=$("$objdump" -p "$file") || { fail "cannot read $file"; continue; }
  label=$(basename "$file")
  os=$(awk '/^MajorOSystemVersion/ { a = $2 } /^MinorOSystemVersion/ { b = $2 } END { print a "." b }' <<<"$headers")
  sub=$(awk '/^MajorSubsystemVersion/ { a = $2 } /^MinorSubsystemVersion/ { b = $2 } END { print a "." b }' <<<"$headers")
  echo "$label: OS version $os, subsystem version $sub"
  [ "$os" = "$minimum" ] || fail "$label names OS version $os, not $minimum"
  [ "$sub" = "$minimum" ] || fail "$label names subsystem version $sub, not $minimum"

  # "library function" for every name bound by name (ordinals would show as
  # a number with no name, and none of ours are).
  imports=$(awk '/DLL Name:/ { dll = tolower($3); next }
                 /^\t[0-9a-f]+\t +[0-9]+ +[^ ]+/ && dll { print dll, $3 }' <<<"$headers")
  count=0
  while read -r dll function; do
    [ -n "$dll" ] || continue
    count=$((count + 1))
    if [ -n "${exports[$dll]+set}" ]; then
      grep -qxF -- "$function" <<<"${exports[$dll]}" || fail "$label imports $function, which $dll beside it does not export"
    else
      grep -qxF -- "$dll $function" <<<"$offered" || fail "$label imports $dll $function, which Windows $minimum does not offer"
    fi
  done <<<"$imports"
  echo "$label: $count functions imported"
  [ "$count" -gt 0 ] || fail "$label imports nothing: not read right"
done

[ "$failures" -eq 0 ] || { echo "$failures import check(s) failed"; exit 1; }
echo "ok"
