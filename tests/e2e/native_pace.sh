#!/usr/bin/env bash
# The frames of a native program under Xvfb (a display whose swap never waits):
# with vsync on (the default) frames come at the display's rate within 5% and
# koollwgl keeps within its CPU budget (process time over wall time, from
# /proc) on the title and in a run at 640 x 480 and 1920 x 1080; with vsync=0
# the frames are not capped. The rate is the program's own count of frames
# shown (KOOLL_FRAME_LOG), the CPU the kernel's.
#   native_pace.sh PROGRAM
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

prog=$(realpath "$1")
[ -x "$prog" ] || { echo "no program at $prog" >&2; exit 1; }
work=$(mktemp -d)
trap 'native_cleanup' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

# Budget in cores for koollwgl with llvmpipe (none for koollglide, whose board
# has paced itself all along).
declare -A budget=([640x480]=0.6 [1920x1080]=1.2)
case $(basename "$prog") in *wgl*) gl=1 ;; *) gl=0 ;; esac

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure SIZE vsync PHASE SECONDS: starts the program, brings it to the phase
# (title, or a run), then sets cores and rate over the given seconds.
measure() {
  local size=$1 vsync=$2 phase=$3 seconds=$4
  local ini="[window]"$'\n'"width=${size%x*}"$'\n'"height=${size#*x}"$'\n'"vsync=$vsync"$'\n'
  rm -f "$work/frames"
  KOOLL_FRAME_LOG=$work/frames native_start "$ini" || return 1
  sleep 3.5
  if [ "$phase" = run ]; then
    xdotool key --window "$win" space
    sleep 2
  fi
  local lines0 t0 s0 t1 s1
  lines0=$(wc -l <"$work/frames")
  t0=$(cpu_ticks "$pid") s0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(cpu_ticks "$pid") s1=$(date +%s.%N)
  xdotool key --window "$win" Escape 2>/dev/null
  e2e_wait_exit "$pid" 20
  cores=$(awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.2f", (b - a) / hz / (e - s) }')
  # The whole seconds counted inside the window, and the display's rate.
  read -r rate hz < <(tail -n +"$((lines0 + 2))" "$work/frames" | head -n "$((seconds - 1))" |
    awk '{ f += $1; ms += $4; hz = substr($6, 2) } END { printf "%.1f %d\n", ms ? f * 1000 / ms : 0, hz }')
  echo "     $size vsync=$vsync $phase: $cores cores, $rate frames/s, display $hz Hz"
}

E2E_SCREEN=1920x1080x24 e2e_start_x || exit 1

within() { awk -v r="$1" -v hz="$2" 'BEGIN { exit !(r >= hz * 0.95 && r <= hz * 1.05) }'; }
at_most() { awk -v c="$1" -v b="$2" 'BEGIN { exit !(c <= b) }'; }

for size in 640x480 1920x1080; do
  for phase in title run; do
    measure "$size" 1 "$phase" 6 || continue
    check "$size $phase: frames at the display's rate ($rate for $hz Hz)" within "$rate" "$hz"
    if [ "$gl" = 1 ]; then
      check "$size $phase: at most ${budget[$size]} cores ($cores)" at_most "$cores" "${budget[$size]}"
    fi
    check "$size $phase: status 0" [ "$exit_status" = 0 ]
  done
done
if measure 640x480 0 title 4; then
  check "vsync=0: frames not capped at the display's rate ($rate for $hz Hz)" \
    awk -v r="$rate" -v hz="$hz" 'BEGIN { exit !(r > hz * 1.3) }'
fi
native_summary
