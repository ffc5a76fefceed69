#!/usr/bin/env bash
# koollwgl.exe end to end under Wine in a private Xvfb.
# Usage: wine_wgl.sh KOOLLWGL.EXE SCENARIO
#   play:       log on: the exact start-up log, the client area, the title
#               (logo and prompt), Space starts a run, Escape quits with 0
#   quit:       no kooll.ini: no log; Q, Alt+F4, a window manager's close
#               request and Escape in a run each end with status 0; a log
#               that cannot be created does not stop the game
#   fullscreen: a refused mode falls back to a window with the log line; the
#               server's own mode runs full screen from (0, 0)
#   no-glx:     an X server without GLX: the box "Error", then the log's fatal
#               line and status 1
# Uses $WINEPREFIX when it is set (a temporary prefix otherwise).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

exe=$(realpath "$1") scenario=$2
[ -f "$exe" ] || { echo "no program at $exe" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/kooll-wine-wgl.XXXXXX")
trap wine_cleanup EXIT
e2e_wine_prefix

scenario_play() {
  e2e_start_x || return
  wine_start_window "[window]"$'\n'"log=1"$'\n' || return
  check "client area 640x480 at (100, 100)" [ "$(e2e_geometry "$win")" = "100 100 640 480" ]
  wine_check_log "$dir/koollwgl.log" "== Configuration from kooll.ini ==" \
    "Size: width=640, height=480, fullscreen=false" "Bits: color=32, depth=24, stencil=8"

  # The title texts fade in after two seconds and the logo flies into place:
  # wait for both.
  local title=$work/title.png prompt=0 logo=0 colour=0 score
  e2e_wait "the prompt and the logo" 15 wine_title_shown "$title" 300
  score=$(bright "$title" 160x24+15+435 80%)
  echo "title: prompt $prompt, logo $logo ($colour saturated), score line $score bright pixels"
  check "the title shows the start prompt" [ "$prompt" -gt 300 ]
  check "the title shows the coloured logo" [ "$logo" -gt 10000 -a "$colour" -gt 5000 ]
  check "no score line on the first title" [ "$score" -lt 20 ]

  # Space once the three seconds of cooldown are over starts a run: after the
  # fly-in the board, the score and the lives show.
  wine_wait_ready
  wine_key space
  local run=$work/run.png board life diff
  e2e_wait "a run's score and lives" 10 wine_run_shown "$run"
  board=$(saturated "$run" 640x480+0+0 40%)
  diff=$(e2e_diff_pixels "$title" "$run")
  echo "run: board $board saturated, score line $score, life line $life, $diff pixels changed"
  check "a run shows score and lives" [ "$score" -gt 300 -a "$life" -gt 300 ]
  check "a run shows the board" [ "$board" -gt 20000 -a "$diff" -gt 20000 ]

  wine_key Escape
  e2e_wait_exit "$pid" 20
  check "Escape ends with status 0 (got $exit_status)" [ "$exit_status" = 0 ]
  check "nothing written after start-up" [ "$(grep -c . "$dir/koollwgl.log")" = 39 ]

  # Every start with the log on rewrites it from empty.
  wine_start_window "[window]"$'\n'"log=TRUE"$'\n'"width=320"$'\n'"height=200"$'\n' \
    "left from an earlier start" || return
  check "a 320x200 client area at (100, 100)" [ "$(e2e_geometry "$win")" = "100 100 320 200" ]
  wine_check_log "$dir/koollwgl.log" "== Configuration from kooll.ini ==" \
    "Size: width=320, height=200, fullscreen=false" "Bits: color=32, depth=24, stencil=8"
  wine_key Escape
  e2e_wait_exit "$pid" 20
  check "status 0 (got $exit_status)" [ "$exit_status" = 0 ]
}

scenario_quit() {
  e2e_start_x || return
  wine_start_window "" || return
  check "no kooll.ini: 640x480 at (100, 100)" [ "$(e2e_geometry "$win")" = "100 100 640 480" ]
  wine_key q
  e2e_wait_exit "$pid" 20
  check "Q ends with status 0 (got $exit_status)" [ "$exit_status" = 0 ]
  check "no kooll.ini: no log" [ ! -e "$dir/koollwgl.log" ]

  # Alt+F4 goes through the default handling of system keys to a close request.
  wine_start_window "[window]"$'\n'"log=yes"$'\n' || return
  wine_key alt+F4
  e2e_wait_exit "$pid" 20
  check "Alt+F4 ends with status 0 (got $exit_status)" [ "$exit_status" = 0 ]
  check "log=yes writes no log" [ ! -e "$dir/koollwgl.log" ]

  # A log that cannot be created: the game starts all the same.
  wine_start_window "[window]"$'\n'"log=1"$'\n' folder || return
  wine_key Escape
  e2e_wait_exit "$pid" 20
  check "no room for the log: runs, Escape ends with status 0 (got $exit_status)" [ "$exit_status" = 0 ]

  # The close button of a window manager: WM_DELETE_WINDOW.
  wine_start_window "" || return
  python3 "$here/wine_close_request.py" "$win"
  e2e_wait_exit "$pid" 20
  check "a close request ends with status 0 (got $exit_status)" [ "$exit_status" = 0 ]

  # Escape in the middle of a run.
  wine_start_window "" || return
  wine_wait_ready
  wine_key space
  e2e_wait "a run's score and lives" 10 wine_run_shown "$work/run.png"
  wine_key Escape
  e2e_wait_exit "$pid" 20
  check "Escape in a run ends with status 0 (got $exit_status)" [ "$exit_status" = 0 ]
}

scenario_fullscreen() {
  e2e_start_x || return
  # A mode the X server does not have: the fall-back line, then a window.
  wine_start_window "[window]"$'\n'"fullscreen=1"$'\n'"log=1"$'\n' || return
  check "refused mode: windowed at (100, 100)" [ "$(e2e_geometry "$win")" = "100 100 640 480" ]
  wine_check_log "$dir/koollwgl.log" "== Configuration from kooll.ini ==" \
    "Size: width=640, height=480, fullscreen=true" "Bits: color=32, depth=24, stencil=8" \
    "Failed to set fullscreen mode (ChangeDisplaySettings)"
  wine_key Escape
  e2e_wait_exit "$pid" 20
  check "status 0 (got $exit_status)" [ "$exit_status" = 0 ]

  # The server's own mode: a frameless window over the whole screen.
  wine_start_window "[window]"$'\n'"fullscreen=True"$'\n'"width=1280"$'\n'"height=1024"$'\n'"log=1"$'\n' || return
  check "full screen at (0, 0)" [ "$(e2e_geometry "$win")" = "0 0 1280 1024" ]
  wine_check_log "$dir/koollwgl.log" "== Configuration from kooll.ini ==" \
    "Size: width=1280, height=1024, fullscreen=true" "Bits: color=32, depth=24, stencil=8"
  wine_key Escape
  e2e_wait_exit "$pid" 20
  check "status 0 (got $exit_status)" [ "$exit_status" = 0 ]
}

scenario_no_glx() {
  e2e_start_x -extension GLX || return
  wine_start "[window]"$'\n'"log=1"$'\n'
  local box
  if ! box=$(e2e_wait_window Error 40); then
    fail "the box Error appears"
    return
  fi
  e2e_shot "$box" "$work/box.png"
  # The box comes first: the fatal line waits until it is closed.
  check "no fatal line while the box is open" \
    [ "$(tr -d '\r' <"$dir/koollwgl.log" | tail -n 1)" = "Bits: color=32, depth=24, stencil=8" ]
  check "the game window was never shown" [ -z "$(xdotool search --onlyvisible --name '^Kooll$' 2>/dev/null)" ]
  xdotool key --window "$box" Return 2>/dev/null
  e2e_wait_exit "$pid" 20
  check "status 1 (got $exit_status)" [ "$exit_status" = 1 ]
  local lines
  lines=$(tr -d '\r' <"$dir/koollwgl.log")
  check "the log: configuration, then the fatal line" [ "$lines" = "== Configuration from kooll.ini ==
Size: width=640, height=480, fullscreen=false
Bits: color=32, depth=24, stencil=8
Fatal error: Could not find suitable pixel format (exiting)" ]
}

case $scenario in
  play) scenario_play ;;
  quit) scenario_quit ;;
  fullscreen) scenario_fullscreen ;;
  no-glx) scenario_no_glx ;;
  *) echo "unknown scenario $scenario" >&2; exit 2 ;;
esac

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
