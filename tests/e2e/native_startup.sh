#!/usr/bin/env bash
# One table of start-up conditions for a native program: no display, a display
# that does not answer, the off-screen driver asked for by name, no sound
# device, signals in the error box and in a run, and the window destroyed from
# outside (a lost display, not the player's quit). Each row gives the exit status and what standard error must hold.
#   native_startup.sh PROGRAM HELPERS      (HELPERS: the folder of x_close_request)
#   STARTUP_CASES="display_unset sigterm_run" runs only those rows.
# Rows run side by side (STARTUP_JOBS at a time), each with its own Xvfb and folder.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

prog=$(realpath "$1") helpers=$(realpath "$2")
[ -x "$prog" ] || { echo "no program at $prog" >&2; exit 1; }
work=$(mktemp -d)
trap 'native_cleanup' EXIT

# case | exit status | standard error: "empty", or an extended regular
# expression every line must match ("one:RE": exactly one line, matching RE)
table=(
  "display_unset|1|one:^no display: DISPLAY is not set"
  "display_nowhere|1|one:^no display: cannot open DISPLAY=:999$"
  "offscreen_asked|143|empty"
  "no_audio|0|one:^no sound device: the game plays silent"
  "sigterm_box|143|empty"
  "sigint_box|130|empty"
  "sigterm_run|143|empty"
  "sigint_run|130|empty"
  "window_killed|2|one:^kooll: display connection lost$"
)
# Runs the program in a fresh folder with the given environment changes and
# waits for it; sets status and dir.
run_to_end() {
  dir=$(mktemp -d -p "$work")
  (cd "$dir" && exec env "$@" "$prog" >"$dir/stdout" 2>"$dir/stderr" </dev/null) &
  pid=$!
  e2e_wait_exit "$pid" 20
  status=$exit_status
}

case_display_unset() { run_to_end -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy; }
case_display_nowhere() { run_to_end -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:999 SDL_AUDIODRIVER=dummy; }

# Asked for by name, the off-screen driver runs the game unseen until a signal ends it.
case_offscreen_asked() {
  dir=$(mktemp -d -p "$work")
  (cd "$dir" && exec env -u DISPLAY KOOLL_FRAME_LOG="$dir/frames" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$prog" \
    >"$dir/stdout" 2>"$dir/stderr" </dev/null) &
  pid=$!
  # Three seconds of frames drawn where nobody sees them, and still going.
  check "offscreen_asked: three seconds of frames" e2e_wait "three lines of the frame log" 20 frame_lines 3
  check "offscreen_asked: still running" e2e_running "$pid"
  kill -TERM "$pid"
  e2e_wait_exit "$pid" 20
  status=$exit_status
}

# ALSA asked for a device that does not exist: the game runs silent.
case_no_audio() {
  SDL_AUDIODRIVER=alsa AUDIODEV=kooll_no_such_device native_start "" || return
  check "no_audio: the game runs" e2e_wait "two lines of the frame log" 10 frame_lines 2
  check "no_audio: and goes on" e2e_running "$pid"
  xdotool key --window "$win" Escape 2>/dev/null
  e2e_wait_exit "$pid" 20
  status=$exit_status
}

# A window on a visual the X server does not have (the game keeps every
# configured size within the display): the box "Error" waits for the player;
# the signal must not.
signal_in_box() {
  dir=$(mktemp -d -p "$work")
  (cd "$dir" && exec env SDL_AUDIODRIVER=dummy SDL_VIDEO_X11_WINDOW_VISUALID=0x7fffff "$prog" \
     >"$dir/stdout" 2>"$dir/stderr" </dev/null) &
  pid=$!
  local box
  if ! box=$(e2e_wait_named_window Error 20) || ! e2e_wait "the box on the screen" 10 e2e_viewable "$box"; then
    fail "$2: the box Error appears"
  fi
  kill "-$1" "$pid"
  e2e_wait_exit "$pid" 5
  status=$exit_status
}
case_sigterm_box() { signal_in_box TERM sigterm_box; }
case_sigint_box() { signal_in_box INT sigint_box; }

signal_in_run() {
  SDL_AUDIODRIVER=dummy native_start "" || return
  native_wait_ready
  xdotool key --window "$win" space
  native_wait_run "$dir/run.png"
  kill "-$1" "$pid"
  e2e_wait_exit "$pid" 5
  status=$exit_status
}
case_sigterm_run() { signal_in_run TERM; }
case_sigint_run() { signal_in_run INT; }

# What `xdotool windowkill` does: the X server drops the program's connection.
case_window_killed() {
  SDL_AUDIODRIVER=dummy native_start "" || return
  xdotool windowkill "$win"
  e2e_wait_exit "$pid" 5
  status=$exit_status
}

frame_lines() { [ "$(wc -l <"$dir/frames" 2>/dev/null || echo 0)" -ge "$1" ]; }

stderr_matches() {
  local want=$1 file=$2
  case $want in
    empty) [ ! -s "$file" ] ;;
    one:*) [ "$(wc -l <"$file")" = 1 ] && grep -Eq -- "${want#one:}" "$file" ;;
    *) ! grep -Evq -- "$want" "$file" ;;
  esac
}

# One row with its own X server; its lines go to $work/NAME.out, and its
# status is its count of failures.
run_row() {
  local name=$1 want_status=$2 want_stderr=$3
  work=$work/$name.d
  mkdir "$work"
  e2e_start_x || { fail "$name: Xvfb starts"; return 1; }
  export SDL_VIDEODRIVER=x11
  status=
  "case_$name"
  check "$name: exit status $want_status (got $status)" [ "$status" = "$want_status" ]
  if stderr_matches "$want_stderr" "$dir/stderr"; then
    pass "$name: standard error $want_stderr"
  else
    fail "$name: standard error $want_stderr"
    sed 's/^/     | /' "$dir/stderr"
  fi
  [ -z "$pid" ] || kill "$pid" 2>/dev/null
  e2e_stop_x
  [ "$failures" -eq 0 ]
}

names=()
for row in "${table[@]}"; do
  IFS='|' read -r name want_status want_stderr <<<"$row"
  if [ -n "${STARTUP_CASES:-}" ] && ! grep -qw "$name" <<<"$STARTUP_CASES"; then continue; fi
  while [ "$(jobs -rp | wc -l)" -ge "${STARTUP_JOBS:-4}" ]; do wait -n; done
  (run_row "$name" "$want_status" "$want_stderr") >"$work/$name.out" 2>&1 &
  names+=("$name")
done
wait
for name in "${names[@]}"; do
  cat "$work/$name.out"
  failures=$((failures + $(grep -c '^FAIL' "$work/$name.out")))
done
native_summary
