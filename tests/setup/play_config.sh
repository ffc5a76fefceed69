#!/usr/bin/env bash
# The play configuration (make play's) configures and builds koollwgl on a
# machine without the test lab: every optional package made unfindable.
#   play_config.sh SOURCE-DIR
set -uo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
src=$(realpath "$1")
build=$(mktemp -d "${TMPDIR:-/tmp}/kooll-play.XXXXXX")
trap 'rm -rf "$build"' EXIT

# REQUIRED finds of any of these fail the configure.
unfindable=(GTest benchmark ZLIB Python3)
args=()
for p in "${unfindable[@]}"; do args+=("-DCMAKE_DISABLE_FIND_PACKAGE_$p=ON"); done
(cd "$src" && cmake --preset play -B "$build" "${args[@]}" >"$build/configure.log" 2>&1)
check "the play configuration configures without ${unfindable[*]}" [ $? = 0 ] ||
  sed 's/^/     | /' "$build/configure.log"
check "no tests, benchmarks or tools" grep -qx "KOOLL_TESTS:BOOL=OFF" "$build/CMakeCache.txt"
check "no benchmarks" grep -qx "KOOLL_BENCH:BOOL=OFF" "$build/CMakeCache.txt"
check "no tools" grep -qx "KOOLL_TOOLS:BOOL=OFF" "$build/CMakeCache.txt"

cmake --build "$build" -j "${JOBS:-4}" --target koollwgl >"$build/build.log" 2>&1
check "it builds koollwgl" [ $? = 0 ] || tail -n 30 "$build/build.log" | sed 's/^/     | /'
check "koollwgl is a program" [ -x "$build/koollwgl" ]
# The one target and what it links: no other program.
check "nothing else was built" [ ! -e "$build/koollglide" ] && [ ! -e "$build/glyph-sheet.png" ]

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
