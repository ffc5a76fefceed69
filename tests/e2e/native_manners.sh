#!/usr/bin/env bash
# How a native program behaves where the player's set-up asks too much of it,
# on a 1280 x 1024 Xvfb whose only display mode is its own:
#   fullscreen: full screen without a display mode of the configured size is the
#     desktop's full screen, laid out as Alt+Enter lays it out (koollwgl says
#     why in its log; koollglide's 640 x 480 picture is scaled with its 4:3
#     kept), and Alt+Enter then gives the configured window;
#   clamp: sizes below 160 x 120 or beyond the display are brought within
#     them, with one line saying so;
#   lost_display: the X server ending under the running game, or its window
#     destroyed by another client, is one line on standard error and status 2,
#     never the player's quit.
#   native_manners.sh PROGRAM X_DESTROY_WINDOW     MANNERS_CASES="clamp" runs only those.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

native_setup "$1"
destroy=$(realpath "$2")
# No kooll.ini of the player's may creep in.
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state

window_at() { [ "$(e2e_geometry "$win" 2>/dev/null)" = "$1" ]; }

# check_one_line "what" LINE: standard error holds that line and nothing else.
check_one_line() {
  if [ "$(wc -l <"$dir/stderr")" = 1 ] && grep -qxF -- "$2" "$dir/stderr"; then
    pass "$1"
  else
    fail "$1"
    sed 's/^/     | /' "$dir/stderr"
  fi
}

quit_with_escape() {
  xdotool key --window "$win" Escape 2>/dev/null
  e2e_wait_exit "$pid" 20
  check "$1: Escape ends it with status 0" [ "$exit_status" = 0 ]
}

# The title's prompt where the full screen puts it: koollwgl lays the picture
# out for the whole screen; koollglide scales 640 x 480 to 1280 x 960 at y 32,
# black bars above and below.
full_screen_picture() {
  local what=$1 shot=$work/$2.png
  if [ "$renderer" = gl ]; then
    check "$what: the prompt at the bottom of the screen" native_wait_white root "$shot" 600x100+340+900 15
  else
    check "$what: the prompt at the bottom of the scaled 4:3 picture" \
      native_wait_white root "$shot" 320x80+480+872 15
    check "$what: black bars above and below" \
      [ "$(bright "$shot" 1280x30+0+0 10%)" = 0 ] && [ "$(bright "$shot" 1280x30+0+994 10%)" = 0 ]
  fi
}

case_fullscreen() {
  local size
  for size in 640x480 800x600; do
    local what="fullscreen $size"
    native_start "[window]"$'\n'"fullscreen=1"$'\n'"width=${size%x*}"$'\n'"height=${size#*x}"$'\n'"log=1"$'\n' || return
    check "$what: the whole screen from (0, 0)" e2e_wait "the full screen" 15 window_at "0 0 1280 1024"
    full_screen_picture "$what" "full_$size"
    if [ "$renderer" = gl ]; then
      check "$what: the log says the mode was refused" \
        grep -qx "Failed to set fullscreen mode (ChangeDisplaySettings)" "$dir/koollwgl.log"
      check "$what: and why, and what it did instead" \
        grep -qx "No display mode of ${size} at 32 bits: full screen over the desktop's 1280x1024" "$dir/koollwgl.log"
    else
      check "$what: koollglide writes no log" [ ! -e "$dir/koollwgl.log" ]
    fi
    check "$what: nothing on standard error" [ ! -s "$dir/stderr" ]
    xdotool key --window "$win" alt+Return
    check "$what: Alt+Enter gives the configured window" \
      e2e_wait "the configured window" 15 window_at "100 100 ${size%x*} ${size#*x}"
    # koollglide's picture in a window of another size is another story.
    if [ "$renderer" = gl ] || [ "$size" = 640x480 ]; then
      check "$what: the prompt at the bottom of the window" \
        native_wait_white "$win" "$work/back.png" 160x40+$(( ${size%x*} / 2 - 80 ))+$(( ${size#*x} - 60 )) 15
    fi
    quit_with_escape "$what"
  done
}

# case | kooll.ini's size | the window | the line
clamp_rows=(
  "small|width=0 height=-5|160 120|kooll: Window size 0x-5 is outside 160x120 to 1280x1024: using 160x120"
  "large|width=5000 height=3000|1280 1024|kooll: Window size 5000x3000 is outside 160x120 to 1280x1024: using 1280x1024"
  "one_side|width=100 height=600|160 600|kooll: Window size 100x600 is outside 160x120 to 1280x1024: using 160x600"
)

case_clamp() {
  local row name sizes want line
  for row in "${clamp_rows[@]}"; do
    IFS='|' read -r name sizes want line <<<"$row"
    local ini="[window]"$'\n'"${sizes// /$'\n'}"$'\n'
    native_start "$ini" || continue
    check "clamp $name: a ${want/ /x} window at (100, 100)" \
      e2e_wait "the clamped window" 15 window_at "100 100 $want"
    check_one_line "clamp $name: one line says so" "$line"
    quit_with_escape "clamp $name"
  done
  # Within bounds nothing is said.
  native_start "[window]"$'\n'"width=160"$'\n'"height=120"$'\n' || return
  check "clamp none: 160 x 120 is kept" e2e_wait "the window" 15 window_at "100 100 160 120"
  check "clamp none: nothing on standard error" [ ! -s "$dir/stderr" ]
  quit_with_escape "clamp none"
}

# The test's own X server ends while the title shows, and then while a run
# goes; then another client destroys the game's window.
case_lost_display() {
  local how
  for how in "server ends in the title" "server ends in a run" "window destroyed"; do
    native_start "" || return
    check "$how: the prompt shows first" native_wait_white "$win" "$work/before.png" 160x40+240+420 15
    local line="kooll: display connection lost"
    case $how in
      *run)
        native_wait_ready
        xdotool key --window "$win" space
        check "$how: the run shows" native_wait_run "$work/run.png" ;&
      server*)
        e2e_stop_x ;;
      window*)
        "$destroy" "$win"
        line+=": the window was destroyed from outside" ;;
    esac
    e2e_wait_exit "$pid" 20
    check "$how: status 2 (got $exit_status)" [ "$exit_status" = 2 ]
    check_one_line "$how: one line on standard error" "$line"
    [ -n "$XVFB_PID" ] || e2e_start_x || return
  done
}

e2e_start_x || exit 1
for name in fullscreen clamp lost_display; do
  if [ -n "${MANNERS_CASES:-}" ] && ! grep -qw "$name" <<<"$MANNERS_CASES"; then continue; fi
  "case_$name"
done
native_summary
