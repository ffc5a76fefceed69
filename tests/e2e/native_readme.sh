#!/usr/bin/env bash
# The README's kooll.ini example as a player would use it: copied to a scratch
# folder with fullscreen=1 and log=1, both must take effect in koollwgl (full
# screen in the display's own 640 x 480 mode, and the start-up log written).
#   native_readme.sh KOOLLWGL README.md
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

prog=$(realpath "$1") readme=$2
work=$(mktemp -d)
trap 'native_cleanup' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

# The indented block under "## kooll.ini" that starts with [window].
example=$(awk '/^## kooll.ini/ { section = 1; next } /^## / { section = 0 }
  section && /^    \[window\]/ { block = 1 }
  block && !/^    / { exit }
  block { print substr($0, 5) }' "$readme")
check "the README has a kooll.ini example" grep -qx "fullscreen=0" <<<"$example"
check "the example turns the log off" grep -qx "log=0" <<<"$example"
ini=$(sed -e 's/^fullscreen=0$/fullscreen=1/' -e 's/^log=0$/log=1/' <<<"$example")$'\n'

E2E_SCREEN=640x480x24 e2e_start_x || exit 1
native_start "$ini" || native_summary
check "fullscreen=1: full screen from (0, 0)" native_wait_geometry "0 0 640 480" 15
check "log=1: koollwgl.log says so" grep -qx "Size: width=640, height=480, fullscreen=true" "$dir/koollwgl.log"
check "log=1: the mode was taken" native_lacks "$dir/koollwgl.log" "Failed to set fullscreen mode"
xdotool key --window "$win" Escape 2>/dev/null
e2e_wait_exit "$pid" 20
check "status 0" [ "$exit_status" = 0 ]
native_summary
