#!/usr/bin/env bash
# The zip a Windows player downloads, made by scripts/dist and read back: its
# seven files and nothing else; the README, the licence and kooll.ini as
# Windows text (CR LF); the README naming the programs, the keys, the wait,
# every kooll.ini key, the log and each program's minimum Windows and
# processor; the programs stripped, with their debug files kept beside the
# zip; and their imports and headers held to their minimum Windows
# (windows_imports.sh).
# Usage: dist_zip.sh SOURCE-TREE BUILD-PARENT
#   BUILD-PARENT holds (or gets) the windows-x64 and windows-x86 build trees.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
top=$1 builds=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/kooll-dist.XXXXXX")
trap 'rm -rf "$work"' EXIT

if ! (cd "$top" && DIST_BUILD=$builds DIST_OUT=$work JOBS=4 scripts/dist) >"$work/dist.log" 2>&1; then
  cat "$work/dist.log"
  echo "FAIL - scripts/dist failed"
  exit 1
fi
version=$(sed -n 's/^project(Kooll VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
name=kooll-$version-windows
zip=$work/$name.zip
[ -f "$zip" ] || { echo "FAIL - no $name.zip"; exit 1; }
unzip -l "$zip"

# Exactly these files, in one folder named after the release.
files=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
want="$name/ $name/LICENSE.txt $name/README.txt $name/glide2x.dll $name/kooll.ini $name/koollglide.exe $name/koollwgl.exe "
[ "$files" = "$want" ] || fail "the zip holds '$files', not '$want'"
unzip -q "$zip" -d "$work/unpacked" || fail "the zip unpacks"
folder=$work/unpacked/$name

# Windows text: every line ends in CR LF, and there is no bare LF.
crlf() {
  local lines crlfs
  lines=$(wc -l <"$1")
  crlfs=$(grep -c $'\r$' "$1")
  [ "$lines" -gt 0 ] && [ "$lines" = "$crlfs" ]
}
for text in README.txt LICENSE.txt kooll.ini; do
  check "$text has CR LF line ends" crlf "$folder/$text"
done
check "LICENSE.txt is the tree's LICENSE" cmp -s <(tr -d '\r' <"$folder/LICENSE.txt") "$top/LICENSE"
check "LICENSE.txt is the zlib licence" grep -q "This software is provided 'as-is'" "$folder/LICENSE.txt"

# What a player looks for in the README.
readme=$(tr -d '\r' <"$folder/README.txt")
for phrase in koollwgl.exe koollglide.exe glide2x.dll "Space" "Up, Down" "Escape or Q" \
  "3 seconds" "Start in" "width=" "height=" "fullscreen=" "bpp=" "depth=" "stencil=" "log=" \
  koollwgl.log "standard error" "Windows XP or later" "Windows XP x64 or later" SSE2 x86-64 LICENSE.txt; do
  check "the README says '$phrase'" grep -qF -- "$phrase" <<<"$readme"
done
# Each key of the sample kooll.ini that a Windows program reads is explained.
for key in $(sed -n 's/^\([a-z]*\)=.*/\1/p' "$top/assets/kooll.ini.sample"); do
  [ "$key" = vsync ] && continue
  check "the README explains $key" grep -q "^$key=" <<<"$readme"
done

# Stripped: no symbol table and no debug sections, a debug link to the file
# kept beside the zip, which holds the debug sections.
for program in koollwgl.exe koollglide.exe glide2x.dll; do
  case $program in
    koollwgl.exe) objdump=x86_64-w64-mingw32-objdump ;;
    *) objdump=i686-w64-mingw32-objdump ;;
  esac
  sections=$("$objdump" -h "$folder/$program" | awk '$2 ~ /^\./ { print $2 }' | tr '\n' ' ')
  symbols=$("$objdump" -t "$folder/$program" | grep -c '^\[' || true)
  echo "     $program: $(stat -c %s "$folder/$program") bytes, sections $sections"
  check "$program carries no debug sections" eval '! grep -q "\.debug_" <<<"$sections"'
  check "$program carries no symbol table ($symbols symbols)" [ "$symbols" -eq 0 ]
  check "$program names its debug file" grep -q "\.gnu_debuglink" <<<"$sections"
  check "$program's debug file is kept" eval \
    '"$objdump" -h "$work/$name-debug/$program.debug" | grep -q "\.debug_info"'
done

# The shipped programs' minimums.
bash "$here/windows_imports.sh" i686-w64-mingw32-objdump "$here/windows_minimum/xp.imports" 5.1 \
  "$folder/koollglide.exe" "$folder/glide2x.dll" || fail "koollglide.exe and glide2x.dll load on Windows XP"
bash "$here/windows_imports.sh" x86_64-w64-mingw32-objdump "$here/windows_minimum/xp64.imports" 5.2 \
  "$folder/koollwgl.exe" || fail "koollwgl.exe loads on Windows XP x64"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
