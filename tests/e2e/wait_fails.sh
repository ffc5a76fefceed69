#!/usr/bin/env bash
# The shared wait fails as it should: a window that never appears ends the wait
# at its deadline with a line naming what it waited for and a non-zero status,
# and a program that ends without a window fails its start at once.
#   wait_fails.sh PROGRAM
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
prog=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/kooll-wait.XXXXXX")
trap 'native_cleanup' EXIT
e2e_start_x || exit 1
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

start=$SECONDS
id=$(e2e_wait_window "No such window" 2 2>"$work/said")
status=$?
check "a window that never appears: the wait fails" [ "$status" != 0 ] && [ -z "$id" ]
check "after its deadline, not before" [ $((SECONDS - start)) -ge 2 ]
check "naming what it waited for" \
  [ "$(cat "$work/said")" = "e2e_wait: timed out after 2 s waiting for a visible window named No such window" ]

# The same wait finds the game's window, and says nothing.
(cd "$work" && exec "$prog" >/dev/null 2>&1) &
pid=$!
check "the game's window is found" e2e_wait_window Kooll 60 >/dev/null 2>"$work/said"
check "and the wait says nothing" [ ! -s "$work/said" ]
kill "$pid"; e2e_wait_exit "$pid" 20

# A program that ends at once: native_start fails, well before its deadline.
real_prog=$prog prog=/bin/true
start=$SECONDS
native_start "" >"$work/start.out" 2>&1
status=$?
prog=$real_prog failures=0
check "native_start fails when the program shows no window" [ "$status" != 0 ]
check "and says so" grep -q "FAIL - the window Kooll appears" "$work/start.out"
check "without waiting out its deadline" [ $((SECONDS - start)) -lt 30 ]
native_summary
