#!/usr/bin/env bash
# Where a native program takes kooll.ini from, and where koollwgl's start-up log
# goes: one row per set-up of the start folder and the player's config folder.
# The start folder's file sets 800 x 600, the config folder's 720 x 540, so the
# window shows which one was read; both ask for the log.
#   native_places.sh PROGRAM
#   PLACES_CASES="both unreadable" runs only those rows.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

native_setup "$1"

start_ini=$'[window]\nwidth=800\nheight=600\nlog=1\n'
config_ini=$'[window]\nwidth=720\nheight=540\nlog=1\n'

# case | start folder | config folder | folders named by | window | log in | stderr
#   folder contents: file, folder (a folder in the file's place: unreadable even
#   for root), none. Folders named by: xdg (XDG_CONFIG_HOME, XDG_STATE_HOME) or
#   home (only HOME: ~/.config/kooll, ~/.local/state/kooll). Log in: start,
#   state, none (koollglide never writes one). Stderr: empty, or what its one
#   line names.
table=(
  "start|file|none|xdg|800x600|start|empty"
  "config|none|file|xdg|720x540|state|empty"
  "neither|none|none|xdg|640x480|none|empty"
  "both|file|file|xdg|800x600|start|empty"
  "unreadable|folder|file|xdg|720x540|state|./kooll.ini cannot be read"
  "config_unreadable|none|folder|xdg|640x480|none|config/kooll/kooll.ini cannot be read"
  "home_only|none|file|home|720x540|state|empty"
)

place() {
  case $1 in
    file) printf '%s' "$3" >"$2/kooll.ini" ;;
    folder) mkdir -p "$2/kooll.ini" ;;
  esac
}

kooll_window() {
  win=$(xdotool search --onlyvisible --name '^Kooll$' 2>/dev/null | head -n 1)
  [ -n "$win" ]
}

no_window() { [ -z "$(xdotool search --name '^Kooll$' 2>/dev/null)" ]; }

window_is() { [ "$(e2e_geometry "$win" 2>/dev/null)" = "100 100 $1 $2" ]; }

run_row() {
  local name=$1 start=$2 config=$3 named=$4 size=$5 log_in=$6 said=$7
  local root=$work/$name
  mkdir -p "$root/home" "$root/start" "$root/config/kooll" "$root/state"
  local config_dir=$root/config/kooll state_dir=$root/state/kooll
  local -a env=(HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_STATE_HOME="$root/state")
  if [ "$named" = home ]; then
    config_dir=$root/home/.config/kooll state_dir=$root/home/.local/state/kooll
    mkdir -p "$config_dir"
    env=(-u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$root/home")
  fi
  place "$start" "$root/start" "$start_ini"
  place "$config" "$config_dir" "$config_ini"
  dir=$root/start
  e2e_wait "the last row's window to go" 10 no_window
  (cd "$dir" && exec env "${env[@]}" "$prog" >"$root/stdout" 2>"$root/stderr" </dev/null) &
  pid=$!
  if ! e2e_wait "the window Kooll ($name)" 30 kooll_window; then
    fail "$name: the window Kooll appears"
    sed 's/^/     | /' "$root/stderr"
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=
    return
  fi
  check "$name: a ${size} window" \
    e2e_wait "the ${size} window" 15 window_is "${size%x*}" "${size#*x}"

  local want_log=none
  [ "$renderer" = gl ] && want_log=$log_in
  local start_log=$root/start/koollwgl.log state_log=$state_dir/koollwgl.log
  case $want_log in
    start) check "$name: the log beside ./kooll.ini" e2e_wait "the log" 10 grep -q GL_STENCIL_BITS "$start_log"
           check "$name: none in the state folder" [ ! -e "$state_log" ] ;;
    state) check "$name: the log in the state folder" e2e_wait "the log" 10 grep -q GL_STENCIL_BITS "$state_log"
           check "$name: it is the config folder's size" grep -qx "Size: width=720, height=540, fullscreen=false" "$state_log"
           check "$name: none in the start folder" [ ! -e "$start_log" ] ;;
    none) check "$name: no log anywhere" [ ! -e "$start_log" ] && [ ! -e "$state_log" ] ;;
  esac

  xdotool key --window "$win" Escape 2>/dev/null
  e2e_wait_exit "$pid" 20
  check "$name: Escape ends it with status 0" [ "$exit_status" = 0 ]
  if [ "$said" = empty ]; then
    check "$name: nothing on standard error" [ ! -s "$root/stderr" ]
  else
    check "$name: one line on standard error names $said" \
      sh -c "[ \$(wc -l <'$root/stderr') = 1 ] && grep -qF '$said' '$root/stderr'"
  fi
  [ "$failures" = 0 ] || sed 's/^/     | /' "$root/stderr"
}

e2e_start_x || exit 1
for row in "${table[@]}"; do
  IFS='|' read -r name start config named size log_in said <<<"$row"
  if [ -n "${PLACES_CASES:-}" ] && ! grep -qw "$name" <<<"$PLACES_CASES"; then continue; fi
  run_row "$name" "$start" "$config" "$named" "$size" "$log_in" "$said"
done
native_summary
