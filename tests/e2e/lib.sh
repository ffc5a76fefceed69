# Shared helpers for the end-to-end scripts: a private X server, the game's
# window, screenshots and pixel reads. Source it from bash.

# Starts Xvfb on a free display with the given extra arguments (for example
# "-extension GLX") and exports DISPLAY. Sets XVFB_PID. -noreset: otherwise the
# server restarts whenever its last client leaves, and a game started in that
# moment finds no display.
e2e_start_x() {
  local fd_file
  fd_file=$(mktemp)
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset "$@" >"$fd_file" 2>/dev/null &
  XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    [ -s "$fd_file" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$fd_file")"
  rm -f "$fd_file"
  [ "$DISPLAY" != ":" ] || { echo "Xvfb did not start" >&2; return 1; }
}

e2e_stop_x() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
}

# Waits up to $2 seconds (default 30) for a visible window named $1; prints its id.
e2e_wait_window() {
  local name=$1 limit=${2:-30} id i
  for i in $(seq 1 $((limit * 10))); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Client-area geometry of a window: prints "X Y WIDTH HEIGHT".
e2e_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /^ *Width:/{w=$NF} /^ *Height:/{h=$NF} END{print x, y, w, h}'
}

# Screenshot of one window (or of the root window with "root") into a PNG.
e2e_shot() {
  import -window "$1" "$2"
}

# Colour of one pixel of a PNG as "R G B" (0..255).
e2e_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

# Number of pixels that differ by more than 10% between two PNGs of one size.
e2e_diff_pixels() {
  compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 | awk '{print int($1)}'
}

# Waits up to $2 seconds for process $1 to end; prints its exit status, or
# "timeout" when it is still running. The process must be a child of this
# shell, so call it directly (redirect its output), never inside $(...).
e2e_wait_exit() {
  local pid=$1 limit=${2:-20} i
  for i in $(seq 1 $((limit * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"; echo $?; return 0
    fi
    sleep 0.1
  done
  echo timeout
}
