#!/usr/bin/env bash
# By hand, not a test: the frame rate the native programs show in their top
# right corner under Xvfb, on the title (after 5 s) and in a run (4 s after
# Space). Writes one picture of the four readings, top to bottom: koollwgl
# title, koollwgl run, koollglide title, koollglide run.
# Usage: native_fps.sh BUILD-DIR OUT.png   (SOFTGLIDE_NO_VSYNC=1 unpaces koollglide)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(realpath "$1") out=$2
work=$(mktemp -d)
trap 'e2e_stop_x; rm -rf "$work"' EXIT
e2e_start_x
cd "$work"
export SDL_AUDIODRIVER=dummy
crops=()
for program in koollwgl koollglide; do
    rm -f frames
    KOOLL_FRAME_LOG=$work/frames "$build/$program" >/dev/null 2>&1 &
    pid=$!
    win=$(e2e_wait_window Kooll 20)
    # The readings after five seconds of frames on the title (Space is taken by
    # then), and after four more in a run: lines of the frame log, one a second.
    e2e_wait "five seconds of frames" 30 frame_lines_at_least 5
    e2e_shot "$win" title.png
    xdotool key --window "$win" space
    e2e_wait "four more seconds of frames" 30 frame_lines_at_least 9
    e2e_shot "$win" run.png
    xdotool key --window "$win" Escape 2>/dev/null || true
    wait "$pid"
    for shot in title run; do
        convert "$shot.png" -crop 120x40+520+10 +repage "$program-$shot.png"
        crops+=("$program-$shot.png")
    done
done
cd - >/dev/null
convert "${crops[@]/#/$work/}" -append "$out"
echo "$out"
