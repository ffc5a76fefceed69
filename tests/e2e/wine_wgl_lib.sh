# Helpers of wine_wgl.sh: a Wine prefix, the game in its own folder, checks,
# and what a screenshot shows. Source it after lib.sh.

failures=0
game_pid= win= dir=

pass() { echo "ok   - $1"; }
fail() { echo "FAIL - $1"; failures=$((failures + 1)); }

# check "what" command...: passes when the command succeeds.
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

# Uses $WINEPREFIX when set (the test run's shared prefix); otherwise makes a
# temporary one under $work that wine_cleanup removes.
own_prefix=
wine_prefix() {
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
  if [ -z "${WINEPREFIX:-}" ]; then
    own_prefix=$work/prefix
    mkdir -p "$own_prefix"
    export WINEPREFIX=$own_prefix
    # Started with no terminal and no pipe: the services stay for the whole script.
    wineserver -p >/dev/null 2>&1 </dev/null
    wineboot -i >/dev/null 2>&1 </dev/null
  fi
}

wine_cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  if [ -n "$own_prefix" ]; then
    wineserver -k >/dev/null 2>&1
    wineserver -w >/dev/null 2>&1
  fi
  e2e_stop_x
  if [ "$failures" -eq 0 ]; then rm -rf "$work"; else echo "pictures and logs in $work"; fi
}

# Starts the program in a fresh folder holding the given kooll.ini (none when
# empty) and, when a second text is given, a koollwgl.log left from before
# ("folder": a folder of that name, so that no log can be created).
# Sets game_pid and dir. Output goes to files: Wine's services would hold a
# pipe open.
wine_start() {
  dir=$(mktemp -d -p "$work" run.XXXX)
  [ -z "$1" ] || printf '%s' "$1" >"$dir/kooll.ini"
  case ${2:-} in
    "") ;;
    folder) mkdir "$dir/koollwgl.log" ;;
    *) printf '%s\n' "$2" >"$dir/koollwgl.log" ;;
  esac
  (cd "$dir" && exec wine "$exe" >"$dir/stdout" 2>"$dir/stderr" </dev/null) &
  game_pid=$!
}

# wine_start, then waits for the game window and its first drawn frame: by
# then start-up is over and the window has the keyboard. Sets win and
# shown_at (seconds since the epoch, when the window appeared).
wine_start_window() {
  wine_start "$@"
  if ! win=$(e2e_wait_window Kooll 40); then
    fail "the window Kooll appears"
    return 1
  fi
  shown_at=$(date +%s.%N)
  local i lit
  for i in $(seq 1 100); do
    if e2e_shot "$win" "$work/probe.png" 2>/dev/null; then
      lit=$(bright "$work/probe.png" 320x240+0+0 50%)
      [ "${lit:-0}" -gt 200 ] && return 0
    fi
    sleep 0.2
  done
  fail "the window shows a picture"
  return 1
}

# Sleeps until $1 seconds have passed since the window appeared.
wine_sleep_until() {
  local left
  left=$(awk -v shown="$shown_at" -v wait="$1" -v now="$(date +%s.%N)" \
    'BEGIN { d = shown + wait - now; printf "%.2f", (d > 0 ? d : 0) }')
  sleep "$left"
}

# Waits up to $1 seconds for the game to end; sets exit_status to its status,
# or to "timeout" (then it is killed). Not in a subshell: only this shell can wait.
wine_wait_exit() {
  local i
  exit_status=timeout
  for i in $(seq 1 $(($1 * 10))); do
    if ! [ -r "/proc/$game_pid/status" ] || grep -q '^State:[[:space:]]*Z' "/proc/$game_pid/status"; then
      wait "$game_pid"
      exit_status=$?
      game_pid=
      return 0
    fi
    sleep 0.1
  done
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_pid=
}

# Sends keys to the game window (xdotool talks about focus on stderr).
wine_key() {
  xdotool key --window "$win" "$@" 2>/dev/null
}

# Pixels of a region (WxH+X+Y) of a PNG brighter than a grey level, or more
# saturated than a level.
bright() {
  convert "$1" -crop "$2" +repage -colorspace gray -threshold "$3" \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}
saturated() {
  convert "$1" -crop "$2" +repage -colorspace HSL -channel G -separate -threshold "$3" \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}

# Waits up to $2 seconds for the log $1 to be complete (its last line written).
wine_wait_log() {
  local i
  for i in $(seq 1 $(($2 * 10))); do
    grep -q "GL_STENCIL_BITS" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# The start-up log of a successful start, one pattern per line: the
# configuration lines given as arguments, then the pixel format and context.
# A Windows text file: every line ends in CR LF.
wine_check_log() {
  local log=$1
  shift
  local patterns=$work/patterns actual=$work/actual
  : >"$patterns"
  local line
  for line in "$@"; do
    printf '%s\n' "$line" | sed 's/[][\.*^$()+?{}|]/\\&/g' >>"$patterns"
  done
  cat >>"$patterns" <<'LINES'
= Chosen pixel format: [0-9]+ =
 dwFlags = 0x[0-9a-f]{8}
 iPixelType = 0x[0-9a-f]{8}
 cColorBits = [0-9]+
 cRedBits = [0-9]+
 cRedShift = [0-9]+
 cGreenBits = [0-9]+
 cGreenShift = [0-9]+
 cBlueBits = [0-9]+
 cBlueShift = [0-9]+
 cAlphaBits = [0-9]+
 cAlphaShift = [0-9]+
 cAccumBits = [0-9]+
 cAccumRedBits = [0-9]+
 cAccumGreenBits = [0-9]+
 cAccumBlueBits = [0-9]+
 cAccumAlphaBits = [0-9]+
 cDepthBits = [0-9]+
 cStencilBits = [0-9]+
 cAuxBuffers = [0-9]+
 iLayerType = [0-9]+
 bReserved = [0-9]+
 dwLayerMask = 0x[0-9a-f]{8}
 dwVisibleMask = 0x[0-9a-f]{8}
 dwDamageMask = 0x[0-9a-f]{8}
= GL Context =
 GL_VENDOR = ".+"
 GL_RENDERER = ".+"
 GL_VERSION = "[0-9].*"
 GL_EXTENSIONS = "GL_.*"
 GL_RED_BITS = [0-9]+
 GL_GREEN_BITS = [0-9]+
 GL_BLUE_BITS = [0-9]+
 GL_ALPHA_BITS = [0-9]+
 GL_DEPTH_BITS = [0-9]+
 GL_STENCIL_BITS = [0-9]+
LINES
  if ! wine_wait_log "$log" 10; then
    fail "the log $log is complete"
    return
  fi
  tr -d '\r' <"$log" >"$actual"
  local want got i=0 ok=1
  want=$(wc -l <"$patterns")
  got=$(wc -l <"$actual")
  [ "$want" = "$got" ] || { echo "log has $got lines, not $want:"; cat "$actual"; ok=; }
  while IFS= read -r pattern && IFS= read -r line <&3; do
    i=$((i + 1))
    if ! printf '%s\n' "$line" | grep -Eqx -- "$pattern"; then
      echo "log line $i is '$line', not /$pattern/"
      ok=
    fi
  done <"$patterns" 3<"$actual"
  check "the log holds exactly the start-up lines ($want)" [ -n "$ok" ]
  check "every log line ends in CR LF" [ "$(grep -c $'\r$' "$log")" = "$got" ]
}
