#!/usr/bin/env bash
# One table of start-up conditions for a native program: no display, a display
# that does not answer, the off-screen driver asked for by name, no sound
# device, signals in the error box and in a run, and the window destroyed from
# outside (a lost display, not the player's quit). Each row gives the exit status and what standard error must hold.
#   native_startup.sh PROGRAM HELPERS      (HELPERS: the folder of x_close_request)
#   STARTUP_CASES="display_unset sigterm_run" runs only those rows.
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
  (cd "$dir" && exec env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$prog" \
    >"$dir/stdout" 2>"$dir/stderr" </dev/null) &
  pid=$!
  sleep 3
  check "offscreen_asked: still running after 3 s" e2e_running "$pid"
  kill -TERM "$pid"
  e2e_wait_exit "$pid" 20
  status=$exit_status
}

# ALSA asked for a device that does not exist: the game runs silent.
case_no_audio() {
  SDL_AUDIODRIVER=alsa AUDIODEV=kooll_no_such_device native_start "" || return
  sleep 2
  check "no_audio: the game runs" e2e_running "$pid"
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
  if ! e2e_wait_named_window Error 20 >/dev/null; then
    fail "$2: the box Error appears"
  fi
  sleep 0.5
  kill "-$1" "$pid"
  e2e_wait_exit "$pid" 5
  status=$exit_status
}
case_sigterm_box() { signal_in_box TERM sigterm_box; }
case_sigint_box() { signal_in_box INT sigint_box; }

signal_in_run() {
  SDL_AUDIODRIVER=dummy native_start "" || return
  sleep 3.5
  xdotool key --window "$win" space
  sleep 1.5
  kill "-$1" "$pid"
  e2e_wait_exit "$pid" 5
  status=$exit_status
}
case_sigterm_run() { signal_in_run TERM; }
case_sigint_run() { signal_in_run INT; }

# What `xdotool windowkill` does: the X server drops the program's connection.
case_window_killed() {
  SDL_AUDIODRIVER=dummy native_start "" || return
  sleep 2
  xdotool windowkill "$win"
  e2e_wait_exit "$pid" 5
  status=$exit_status
}

stderr_matches() {
  local want=$1 file=$2
  case $want in
    empty) [ ! -s "$file" ] ;;
    one:*) [ "$(wc -l <"$file")" = 1 ] && grep -Eq -- "${want#one:}" "$file" ;;
    *) ! grep -Evq -- "$want" "$file" ;;
  esac
}

e2e_start_x || exit 1
export SDL_VIDEODRIVER=x11
for row in "${table[@]}"; do
  IFS='|' read -r name want_status want_stderr <<<"$row"
  if [ -n "${STARTUP_CASES:-}" ] && ! grep -qw "$name" <<<"$STARTUP_CASES"; then continue; fi
  status=
  "case_$name"
  check "$name: exit status $want_status (got $status)" [ "$status" = "$want_status" ]
  if stderr_matches "$want_stderr" "$dir/stderr"; then
    pass "$name: standard error $want_stderr"
  else
    fail "$name: standard error $want_stderr"
    sed 's/^/     | /' "$dir/stderr"
  fi
done
native_summary
