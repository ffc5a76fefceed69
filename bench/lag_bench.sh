#!/usr/bin/env bash
# Input lag of the native programs as a player feels it: koollwgl and
# koollglide under Xvfb, each case under an X server of its own, in a run, at
# 640 x 480 and 1920 x 1080, paced (vsync 1) and unpaced (vsync 0). Up and Down
# are pressed through XTest at random moments of the frame (kooll-lag-keys);
# the programs log when their pump took each press (KOOLL_KEY_LOG) and when
# each frame was handed to the window (KOOLL_SWAP_LOG, softglide's
# SOFTGLIDE_SWAP_LOG); bench/lag_report.py sets the press against the hand-over
# of the frame drawn after that pump, checks by the pictures read back around
# some presses that this frame is the first to show the key, and judges the
# budget. Exits non-zero on a miss or a failed proof.
#   bench/lag_bench.sh LAG-KEYS REPORT.json PROGRAM...
# LAG_KEYS (default 48) presses a case, LAG_PROOFS (default 8) of them read around.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tests/e2e/lib.sh"
keys_tool=$(realpath "$1")
report=$2
shift 2
work=$(mktemp -d)
pid=
trap 'native_cleanup' EXIT
# LAG_SIZES and LAG_VSYNC narrow the cases (default all).
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
presses=${LAG_KEYS:-48}
proofs=${LAG_PROOFS:-8}
cases=()
status=0
for prog in "$@"; do
  prog=$(realpath "$prog")
  name=$(basename "$prog")
  for size in ${LAG_SIZES:-640x480 1920x1080}; do
    for vsync in ${LAG_VSYNC:-1 0}; do
      case_dir=$work/$name-$size-$vsync
      mkdir -p "$case_dir"
      # A server of its own for each case, so that its work is this program's;
      # the window (at 100, 100) lies wholly on its screen, so it can be read back.
      w=${size%x*} h=${size#*x}
      E2E_SCREEN=$((w + 200))x$((h + 200))x24 e2e_start_x || { status=1; continue; }
      ini="[window]"$'\n'"width=${size%x*}"$'\n'"height=${size#*x}"$'\n'"vsync=$vsync"$'\n'
      KOOLL_KEY_LOG=$case_dir/pumped KOOLL_SWAP_LOG=$case_dir/shown SOFTGLIDE_SWAP_LOG=$case_dir/shown \
        native_start "$ini" || { e2e_stop_x; status=1; continue; }
      # Space is taken once the title's pause is over; then the fly-in.
      sleep 3.5
      xdotool key --window "$win" space
      sleep 3
      "$keys_tool" "$win" "$presses" "$([ "$vsync" = 1 ] && echo "$proofs" || echo 0)" "$case_dir/sent" ||
        status=1
      xdotool key --window "$win" Escape 2>/dev/null
      e2e_wait_exit "$pid" 20 >/dev/null || status=1
      pid=
      e2e_stop_x
      cases+=("$name" "$size" "$vsync" "$case_dir")
    done
  done
done
python3 "$top/bench/lag_report.py" "$report" "${cases[@]}" || status=1
[ -n "${LAG_KEEP:-}" ] && cp -r "$work" "$LAG_KEEP"
exit $status
