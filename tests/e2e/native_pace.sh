#!/usr/bin/env bash
# The pace of a native program under Xvfb (a display whose swap never waits):
# with vsync on (the default) no more frames than the display shows, and the
# time between them slept, not spun, so the program uses far less CPU than
# with vsync=0, which is not capped. Whether a machine reaches the display's
# rate within its CPU budget is a measure of speed, taken by make bench
# (bench/desktop_pace.sh).
#   native_pace.sh PROGRAM
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

native_setup "$1"

# Room for the whole 640 x 480 window at (100, 100): the waits look at its prompt.
E2E_SCREEN=800x600x24 e2e_start_x || exit 1

at_most_rate() { awk -v r="$1" -v hz="$2" 'BEGIN { exit !(r > 0 && r <= hz * 1.05) }'; }
less() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

paced_cores=
for phase in title run; do
  native_pace 640x480 1 "$phase" 5 || continue
  check "$phase: frames, and no more than the display's rate ($rate for $hz Hz)" at_most_rate "$rate" "$hz"
  check "$phase: status 0" [ "$exit_status" = 0 ]
  [ "$phase" = title ] && paced_cores=$cores
done
if native_pace 640x480 0 title 4; then
  # Past the ceiling a paced program keeps: no cap.
  check "vsync=0: frames not capped at the display's rate ($rate for $hz Hz)" \
    awk -v r="$rate" -v hz="$hz" 'BEGIN { exit !(r > hz * 1.05) }'
  [ -n "$paced_cores" ] &&
    check "paced, the title sleeps: $paced_cores cores against $cores unpaced" less "$paced_cores" "$cores"
fi
native_summary
