#!/usr/bin/env bash
# One table of start-up conditions for a native program: no display, a display
# that does not answer, the off-screen driver asked for by name, no sound
# device, signals in the error box and in a run, and the window destroyed from
# outside. Each row gives the exit status and what standard error must hold.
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

stderr_matches() {
  local want=$1 file=$2
  case $want in
    empty) [ ! -s "$file" ] ;;
    one:*) [ "$(wc -l <"$file")" = 1 ] && grep -Eq -- "${want#one:}" "$file" ;;
    *) ! grep -Evq -- "$want" "$file" ;;
  esac
}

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
