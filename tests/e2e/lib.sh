# The one library of the end-to-end scripts: a private X server, the game's
# windows, checks that count failures, processes, screenshots and what they
# show, and the helpers of the native and the Wine scripts. Source it from bash.

# A kooll.ini in the tester's own config folder must not reach the games the
# tests start without one (scripts that test the folders set their own).
export XDG_CONFIG_HOME=/nonexistent/kooll-e2e/config XDG_STATE_HOME=/nonexistent/kooll-e2e/state

# --- waiting -------------------------------------------------------------------

# e2e_wait "what" SECONDS command...: runs the command every 0.05 s until it
# succeeds (returns 0) or SECONDS have passed (returns 1, with one line on
# standard error naming what it waited for). Every wait of the end-to-end tests
# goes through here: a test waits for what it needs, never for a fixed time.
E2E_WAIT_POLL=${E2E_WAIT_POLL:-0.05}
e2e_wait() {
  local what=$1 limit=$2
  shift 2
  local deadline=$((SECONDS + limit))
  # SECONDS counts whole seconds: one more poll after the deadline is passed
  # keeps a limit of 1 from ending at once.
  while :; do
    "$@" && return 0
    if [ "$SECONDS" -ge "$deadline" ]; then
      "$@" && return 0
      echo "e2e_wait: timed out after ${limit} s waiting for $what" >&2
      return 1
    fi
    sleep "$E2E_WAIT_POLL"
  done
}

# --- the X server and windows -------------------------------------------------

# Starts Xvfb on a free display with the given extra arguments (for example
# "-extension GLX") and exports DISPLAY; the screen is E2E_SCREEN when set.
# Sets XVFB_PID. -noreset: otherwise the server restarts whenever its last
# client leaves, and a game started in that moment finds no display.
e2e_start_x() {
  local fd_file
  fd_file=$(mktemp)
  Xvfb -displayfd 1 -screen 0 "${E2E_SCREEN:-1280x1024x24}" -nolisten tcp -noreset "$@" >"$fd_file" 2>/dev/null &
  XVFB_PID=$!
  e2e_wait "Xvfb to name its display" 10 test -s "$fd_file"
  export DISPLAY=":$(head -n 1 "$fd_file")"
  rm -f "$fd_file"
  [ "$DISPLAY" != ":" ] || { echo "Xvfb did not start" >&2; return 1; }
}

e2e_stop_x() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
}

# A visible window named exactly $1: prints its id, or fails.
e2e_visible_window() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
  [ -n "$id" ] && echo "$id"
}

# Waits up to $2 seconds (default 30) for a visible window named $1; prints its id.
e2e_wait_window() {
  e2e_wait "a visible window named $1" "${2:-30}" e2e_visible_window "$1"
}

# No window named exactly $1, visible or not.
e2e_no_window() { [ -z "$(xdotool search --name "^$1\$" 2>/dev/null)" ]; }

# A top-level window named exactly $1: prints its id, or nothing. Unlike
# xdotool's search this also finds windows that name themselves in UTF-8 only
# (SDL's message box "Error" does).
e2e_named_window() {
  xwininfo -root -children 2>/dev/null | awk -v name="\"$1\":" '$2 == name { print $1; exit }'
}

e2e_named_window_found() {
  local id
  id=$(e2e_named_window "$1")
  [ -n "$id" ] && echo "$id"
}

# Waits up to $2 seconds for e2e_named_window $1; prints its id.
e2e_wait_named_window() {
  e2e_wait "a window named $1" "$2" e2e_named_window_found "$1"
}

# Whether window $1 is mapped and so on the screen.
e2e_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }

# Client-area geometry of a window: prints "X Y WIDTH HEIGHT".
e2e_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /^ *Width:/{w=$NF} /^ *Height:/{h=$NF} END{print x, y, w, h}'
}

# --- checks -------------------------------------------------------------------

failures=0

pass() { echo "ok   - $1"; }

fail() { echo "FAIL - $1"; failures=$((failures + 1)); }

# check "what" command...: passes when the command succeeds.
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

# --- the program under test ---------------------------------------------------

pid= win= dir=   # the started program, its window and its folder

# Whether process $1 still runs (an ended child that was not waited for yet is
# a zombie, which kill -0 still finds).
e2e_running() {
  [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

# Waits up to $2 seconds for the started program $1 to end and sets exit_status
# to its status, or to "timeout" (then it is killed: a hung game may not heed a
# polite signal). Clears pid. The process must be a child of this shell, so
# call it directly, never inside $(...).
e2e_ended() { ! e2e_running "$1"; }
e2e_wait_exit() {
  exit_status=timeout
  if e2e_wait "process $1 to end" "$2" e2e_ended "$1"; then
    wait "$1"
    exit_status=$?
    pid=
    return 0
  fi
  kill -9 "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  pid=
}

# --- pictures -----------------------------------------------------------------

# Screenshot of one window (or of the root window with "root") into a PNG.
e2e_shot() {
  import -window "$1" "$2"
}

# Colour of one pixel of a PNG as "R G B" (0..255).
e2e_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

# Number of pixels of two PNGs of one size that differ in some channel by more
# than FUZZ of the channel's range (ImageMagick's -fuzz, which compare -metric
# AE applies to each channel alone): e2e_diff_pixels A B [FUZZ], 10% by default.
e2e_diff_pixels() {
  compare -metric AE -fuzz "${3:-10%}" "$1" "$2" null: 2>&1 | awk '{print int($1)}'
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

# Pixels of a region of a PNG whose every channel is at its full 255.
e2e_full_white() {
  convert "$1" -crop "$2" +repage -channel RGB -separate -evaluate-sequence min \
    -threshold 99.9% -format "%[fx:int(mean*w*h+0.5)]" info:
}

# Whether the start prompt in region $2 of window $1 is at full brightness: it
# fades in while Space is refused and reaches 255 in the frame the refusal
# ends. Takes the screenshot into $3.
e2e_prompt_lit() {
  e2e_shot "$1" "$3" 2>/dev/null || return 1
  # Text, not a window still white before its first frame.
  local n area=$((${2%%x*} * $(sed 's/^[0-9]*x\([0-9]*\).*/\1/' <<<"$2")))
  n=$(e2e_full_white "$3" "$2" 2>/dev/null) || return 1
  [ "$n" -ge 100 ] && [ "$n" -lt $((area / 4)) ] || return 1
  # White on black alone: a letter of the logo flying in through the region
  # has white highlights too (over a hundred at 1920 x 1080), but in colour.
  [ "$(native_colour_count "$3" "$2" 2>/dev/null)" -lt 20 ]
}

# Waits up to $3 seconds (default 20) until Space is taken: the start prompt in
# region $2 of window $1 at full brightness.
e2e_wait_ready() {
  e2e_wait "the start prompt at full brightness (Space taken)" "${3:-20}" \
    e2e_prompt_lit "$1" "$2" "$work/ready.png"
}

# --- the native programs (native.sh, native_install.sh) -----------------------

native_summary() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed; pictures in $work"
    trap - EXIT
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    e2e_stop_x
    exit 1
  fi
  echo "all checks passed"
}

# The opening of a script that tests one native program ($1): $prog, absolute;
# $renderer, gl or glide; a scratch folder $work, gone on exit with the game
# and the X server; SDL on X11 with no sound device.
native_setup() {
  prog=$(realpath "$1")
  [ -x "$prog" ] || { echo "no program at $prog" >&2; exit 1; }
  case $(basename "$prog") in
    *wgl*) renderer=gl ;;
    *) renderer=glide ;;
  esac
  work=$(mktemp -d)
  trap 'native_cleanup' EXIT
  export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
}

native_cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  e2e_stop_x
  rm -rf "$work"
}

# Starts the program in a fresh folder holding the given kooll.ini (none when
# empty) and waits for its window. Sets pid, win and dir.
native_start() {
  dir=$(mktemp -d -p "$work")
  [ -n "$1" ] && printf '%s' "$1" >"$dir/kooll.ini"
  # The X server may not yet have taken down the window of a game that just
  # ended; finding that one instead of the new one would send keys nowhere.
  e2e_wait "the last game's window to go" 10 e2e_no_window Kooll
  # A game that quits on a key press takes its window away before xdotool
  # sends the release, so the key stays down in the server, and the next
  # game's window would find it held as it gains focus (SDL reports held keys
  # as pressed): release every key the tests press.
  xdotool keyup Escape q space Up Down 2>/dev/null || true
  # The frame log (one line a second of frames shown) tells when the game is
  # past its start: a test that reads it names its own file.
  local frames=${KOOLL_FRAME_LOG:-$dir/frames}
  (cd "$dir" && KOOLL_FRAME_LOG=$frames exec "$prog" >"$dir/stdout" 2>"$dir/stderr") &
  pid=$!
  # SDL may replace its first window while it starts (full screen does): the
  # window that shows once frames go by is the one that stays.
  if ! e2e_wait "a second of frames shown" 60 frames_or_end "$frames" || ! e2e_running "$pid" ||
     ! win=$(e2e_wait_window Kooll 10); then
    fail "the window Kooll appears and shows frames"
    cat "$dir/stderr" >&2
    kill "$pid" 2>/dev/null
    return 1
  fi
}

frames_or_end() { [ -s "$1" ] || ! e2e_running "$pid"; }

# native_region ANCHOR W H X Y: a region of the 640 x 480 picture (W x H at
# X,Y) where it lies in $win. koollglide's picture is that one scaled into
# the window, 4:3 kept; koollwgl's texts grow with the larger of the window's
# ratios to 640 x 480 and keep their anchor: ANCHOR bottom-left, bottom,
# bottom-right.
native_region() {
  local anchor=$1 w=$2 h=$3 x=$4 y=$5 geo
  geo=$(e2e_geometry "$win" 2>/dev/null) || geo="0 0 640 480"
  set -- $geo
  awk -v ww="$3" -v wh="$4" -v w="$w" -v h="$h" -v x="$x" -v y="$y" -v a="$anchor" \
      -v glide="$(case $(basename "${prog:-}") in *glide*) echo 1 ;; *) echo 0 ;; esac)" 'BEGIN {
    if (ww < 1 || wh < 1) { ww = 640; wh = 480 }
    if (glide) {
      s = ww / 640 < wh / 480 ? ww / 640 : wh / 480
      rx = (ww - 640 * s) / 2 + x * s; ry = (wh - 480 * s) / 2 + y * s
    } else {
      s = ww / 640 > wh / 480 ? ww / 640 : wh / 480
      ry = wh - (480 - y) * s
      if (a == "bottom-left") rx = x * s
      else if (a == "bottom-right") rx = ww - (640 - x) * s
      else rx = ww / 2 - (320 - x) * s
    }
    printf "%dx%d+%d+%d\n", w * s, h * s, rx, ry
  }'
}

# Waits until Space is taken on the title of $win.
native_wait_ready() { e2e_wait_ready "$win" "$(native_region bottom 160 40 240 420)" "$@"; }

# A run on the screen after its fly-in: the score at the bottom left and the
# lives at the bottom right, which only a run shows. Takes the screenshot into $1.
native_run_shown() {
  e2e_shot "$win" "$1" 2>/dev/null &&
    [ "$(native_white_count "$1" "$(native_region bottom-left 180 40 0 430)" 2>/dev/null)" -ge 20 ] &&
    [ "$(native_white_count "$1" "$(native_region bottom-right 150 40 490 430)" 2>/dev/null)" -ge 20 ]
}
native_wait_run() { e2e_wait "a run on the screen" "${2:-20}" native_run_shown "$1"; }

# native_pace SIZE VSYNC PHASE SECONDS: starts the program at SIZE with the
# given vsync key, brings it to the phase (title, or a run), then sets cores
# (process time over wall time, from /proc), server_cores (the same of the X
# server, XVFB_PID), rate (the program's own count of frames shown,
# KOOLL_FRAME_LOG) and hz (the display's rate) over the given seconds, and ends
# it with Escape (exit_status).
native_pace() {
  local size=$1 vsync=$2 phase=$3 seconds=$4
  local ini="[window]"$'\n'"width=${size%x*}"$'\n'"height=${size#*x}"$'\n'"vsync=$vsync"$'\n'
  rm -f "$work/frames"
  KOOLL_FRAME_LOG=$work/frames native_start "$ini" || return 1
  native_wait_ready || { fail "$size vsync=$vsync: the title takes Space"; native_pace_end; return 1; }
  if [ "$phase" = run ]; then
    xdotool key --window "$win" space
    native_wait_run "$work/run.png" || { fail "$size vsync=$vsync: a run starts"; native_pace_end; return 1; }
  fi
  local lines0 t0 s0 t1 s1 x0 x1
  lines0=$(wc -l <"$work/frames")
  x0=$(cpu_ns "${XVFB_PID:-0}") t0=$(cpu_ns "$pid") s0=$(date +%s.%N)
  # The span measured: as many more lines of the frame log as seconds.
  e2e_wait "$seconds more seconds of frames" $((seconds * 3)) frame_lines_at_least $((lines0 + seconds))
  t1=$(cpu_ns "$pid") x1=$(cpu_ns "${XVFB_PID:-0}") s1=$(date +%s.%N)
  xdotool key --window "$win" Escape 2>/dev/null
  e2e_wait_exit "$pid" 20
  cores=$(awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" 'BEGIN { printf "%.4f", (b - a) / 1e9 / (e - s) }')
  server_cores=$(awk -v a="$x0" -v b="$x1" -v s="$s0" -v e="$s1" 'BEGIN { printf "%.4f", (b - a) / 1e9 / (e - s) }')
  # The whole seconds counted inside the window, and the display's rate.
  read -r rate hz < <(tail -n +"$((lines0 + 2))" "$work/frames" | head -n "$((seconds - 1))" |
    awk '{ f += $1; ms += $4; hz = substr($6, 2) } END { printf "%.1f %d\n", ms ? f * 1000 / ms : 0, hz }')
  echo "     $size vsync=$vsync $phase: $cores cores, $rate frames/s, display $hz Hz"
}

# The processor time a process has used, in ns: its threads' own counts, to the
# nanosecond (the clock ticks of /proc/PID/stat are 10 ms, as much as a paced
# game uses in a quarter of a second); a thread that ends within the span is
# not counted. Where the kernel keeps none, the ticks.
cpu_ns() {
  local task sum=0 t
  if [ -r "/proc/$1/schedstat" ]; then
    for task in /proc/"$1"/task/*/schedstat; do
      read -r t _ <"$task" 2>/dev/null && sum=$((sum + t))
    done
    echo "$sum"
  else
    awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f\n", ($14 + $15) * 1e9 / hz }' "/proc/$1/stat" 2>/dev/null || echo 0
  fi
}

# A game that could not be brought to its phase: gone, so the next one starts alone.
native_pace_end() {
  kill "$pid" 2>/dev/null
  e2e_wait_exit "$pid" 20
}

frame_lines_at_least() { [ "$(wc -l <"$work/frames")" -ge "$1" ]; }

# Waits up to $2 seconds for a window named Kooll with the client geometry $1
# ("X Y WIDTH HEIGHT") and makes it $win: a window that goes full screen may be
# replaced by SDL, and a loaded machine takes its time to show the new one.
native_window_at() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Kooll$' 2>/dev/null); do
    if [ "$(e2e_geometry "$id" 2>/dev/null)" = "$1" ]; then
      win=$id
      return 0
    fi
  done
  return 1
}
native_wait_geometry() {
  e2e_wait "a Kooll window at $1" "$2" native_window_at "$1" && return 0
  echo "     no Kooll window at $1; seen: $(e2e_geometry "$win" 2>&1)"
  return 1
}

# Takes screenshots of $1 into $2 for up to $4 seconds until the region $3
# shows white (a text), for pictures that need the game to have drawn first.
native_white_shown() {
  e2e_shot "$1" "$2" 2>/dev/null && [ "$(native_white_count "$2" "$3" 2>/dev/null)" -ge 20 ]
}
native_wait_white() {
  e2e_wait "white in $3" "$4" native_white_shown "$1" "$2" "$3"
  native_has_white "$2" "$3"
}

native_lacks() { ! grep -q "$2" "$1"; }

native_fixed_size() {
  local hints
  hints=$(xprop -id "$1" WM_NORMAL_HINTS)
  grep -q "minimum size: $2 by $3" <<<"$hints" && grep -q "maximum size: $2 by $3" <<<"$hints"
}

native_has_protocol() { xprop -id "$1" WM_PROTOCOLS | grep -q "$2"; }

# Pixels of a region whose every channel is above 85% (or $3): text and the marker.
native_white_count() {
  convert "$1" -crop "$2" +repage -channel RGB -separate -evaluate-sequence min \
    -threshold "${3:-85}%" -format "%[fx:int(mean*w*h+0.5)]" info:
}

# Pixels of a region with a chroma (max - min channel) above 30%: the board.
native_colour_count() {
  convert "$1" -crop "$2" +repage -colorspace HCL -channel G -separate \
    -threshold 30% -format "%[fx:int(mean*w*h+0.5)]" info:
}

native_has_white() {
  local n
  n=$(native_white_count "$1" "$2")
  echo "     white pixels in $2: $n"
  [ "$n" -ge "${3:-20}" ]
}

native_has_colour() {
  local n
  n=$(native_colour_count "$1" "$2")
  echo "     coloured pixels in $2: $n"
  [ "$n" -ge "${3:-200}" ]
}

native_differs() {
  local n
  n=$(e2e_diff_pixels "$1" "$2")
  echo "     differing pixels: $n"
  [ "$n" -ge "$3" ]
}

# Middle row of the white marker below the board's centre of a 640 x 480 shot:
# the mean of the rows that hold at least half as many white pixels as the
# whitest row, so stray streak dots do not count.
native_marker_y() {
  convert "$1" -crop 200x240+220+240 +repage -channel RGB -separate -evaluate-sequence min \
    -threshold 85% -scale 1x240\! -depth 16 txt:- |
    awk -F'[,:() ]+' '/^[0-9]/ { v[$2] = $4; if ($4 > max) max = $4 }
      END { for (y in v) if (max > 0 && v[y] * 2 >= max) { sum += y; n++ }
                  print (n ? int(240 + sum / n) : -1) }'
}

# Takes screenshots of $win into $2 for up to 8 seconds until the marker's row
# differs from $1 by more than 40 pixels, about half the way to the next ring
# (while the board turns the marker sways by much less); prints the last row.
native_marker_away() {
  e2e_shot "$win" "$2" 2>/dev/null || return 1
  marker_y=$(native_marker_y "$2")
  [ "$marker_y" -lt "$(($1 - 40))" ] || [ "$marker_y" -gt "$(($1 + 40))" ]
}
native_marker_moved() {
  marker_y=$1
  e2e_wait "the marker to move a ring" 8 native_marker_away "$1" "$2"
  echo "$marker_y"
}

# The start-up log of koollwgl, line by line: the configuration (with the given
# size line and any extra lines that follow it), the attributes obtained, the
# context strings and the six bit counts, and nothing else.
native_check_gl_log() {
  local file=$1 size_line=$2
  shift 2
  [ -f "$file" ] || { fail "the log $file exists"; return; }
  local -a want=("== Configuration from kooll.ini ==" "$size_line"
    "Bits: color=32, depth=24, stencil=8" "$@" "= GL attributes =")
  local -a got
  mapfile -t got <"$file"
  local i ok=1
  for i in "${!want[@]}"; do
    [ "${got[$i]:-}" = "${want[$i]}" ] || { ok=0; echo "     line $((i + 1)): '${got[$i]:-}' is not '${want[$i]}'"; }
  done
  local n=${#want[@]} name
  for name in RED_SIZE GREEN_SIZE BLUE_SIZE ALPHA_SIZE BUFFER_SIZE DEPTH_SIZE STENCIL_SIZE \
    DOUBLEBUFFER ACCELERATED_VISUAL CONTEXT_MAJOR_VERSION CONTEXT_MINOR_VERSION \
    CONTEXT_PROFILE_MASK; do
    [[ "${got[$n]:-}" =~ ^\ SDL_GL_${name}\ =\ -?[0-9]+$ ]] || { ok=0; echo "     line $((n + 1)): '${got[$n]:-}'"; }
    n=$((n + 1))
  done
  [ "${got[$n]:-}" = "= GL Context =" ] || { ok=0; echo "     line $((n + 1)): '${got[$n]:-}'"; }
  n=$((n + 1))
  for name in VENDOR RENDERER VERSION EXTENSIONS; do
    [[ "${got[$n]:-}" =~ ^\ GL_${name}\ =\ \".+\"$ ]] || { ok=0; echo "     line $((n + 1)): '${got[$n]:0:80}'"; }
    n=$((n + 1))
  done
  for name in RED GREEN BLUE ALPHA DEPTH STENCIL; do
    [[ "${got[$n]:-}" =~ ^\ GL_${name}_BITS\ =\ [0-9]+$ ]] || { ok=0; echo "     line $((n + 1)): '${got[$n]:-}'"; }
    n=$((n + 1))
  done
  [ "${#got[@]}" -eq "$n" ] || { ok=0; echo "     ${#got[@]} lines, not $n"; }
  # What was asked for was obtained: 8 bits a colour, a 24-bit depth buffer, 8 stencil bits.
  grep -qx " GL_RED_BITS = 8" "$file" && grep -qx " GL_DEPTH_BITS = 24" "$file" &&
    grep -qx " GL_STENCIL_BITS = 8" "$file" || { ok=0; echo "     bit counts differ from the request"; }
  grep -qx " SDL_GL_DOUBLEBUFFER = 1" "$file" || { ok=0; echo "     not double-buffered"; }
  if [ "$ok" = 1 ]; then pass "the log holds exactly the start-up lines"; else fail "the log holds exactly the start-up lines"; fi
}

# --- Wine (wine_wgl.sh, wine_glide.sh, hostile_config.sh) ---------------------

# Wine without its debug output, installer dialogs or menu entries, in
# $WINEPREFIX when set (the test run's shared prefix), otherwise in a new one
# under $work that e2e_wine_end takes down. Sets own_prefix.
own_prefix=
e2e_wine_prefix() {
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
  [ -z "${WINEPREFIX:-}" ] || return 0
  own_prefix=$work/prefix
  mkdir -p "$own_prefix"
  export WINEPREFIX=$own_prefix
  # Wine's services set up without a display never show a window later: give
  # them an X server of their own when the script has none yet.
  if [ -z "${DISPLAY:-}" ]; then
    e2e_start_x || return 1
    prefix_xvfb=$XVFB_PID XVFB_PID=
  fi
  # Started with no terminal and no pipe: the services stay for the whole script.
  wineserver -p >/dev/null 2>&1 </dev/null
  wineboot -i >/dev/null 2>&1 </dev/null
}

# Ends the services of a prefix that e2e_wine_prefix made.
prefix_xvfb=
e2e_wine_end() {
  [ -n "$own_prefix" ] || return 0
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  [ -z "$prefix_xvfb" ] || { kill "$prefix_xvfb" 2>/dev/null; wait "$prefix_xvfb" 2>/dev/null; }
  prefix_xvfb=
}

wine_cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  e2e_wine_end
  e2e_stop_x
  if [ "$failures" -eq 0 ]; then rm -rf "$work"; else echo "pictures and logs in $work"; fi
}

# Starts the program in a fresh folder holding the given kooll.ini (none when
# empty) and, when a second text is given, a koollwgl.log left from before
# ("folder": a folder of that name, so that no log can be created).
# Sets pid and dir. Output goes to files: Wine's services would hold a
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
  pid=$!
}

# wine_start, then waits for the game window and its first drawn frame: by
# then start-up is over and the window has the keyboard. Sets win.
wine_start_window() {
  wine_start "$@"
  if ! win=$(e2e_wait_window Kooll 40); then
    fail "the window Kooll appears"
    return 1
  fi
  e2e_wait "the window to show a picture" 20 wine_lit && return 0
  fail "the window shows a picture"
  return 1
}
wine_lit() {
  e2e_shot "$win" "$work/probe.png" 2>/dev/null &&
    [ "$(bright "$work/probe.png" 320x240+0+0 50% 2>/dev/null)" -gt 200 ]
}

# Waits until Space is taken on the 640 x 480 title of $win.
wine_wait_ready() { e2e_wait_ready "$win" 300x24+170+446 "$@"; }

# The title of $win in $1: the start prompt (more than $2 bright pixels) and the
# coloured logo, which flies into place. Sets prompt, logo and colour.
wine_title_shown() {
  e2e_shot "$win" "$1" 2>/dev/null || return 1
  prompt=$(bright "$1" 300x24+170+446 80%)
  logo=$(bright "$1" 560x200+40+60 30%)
  colour=$(saturated "$1" 560x200+40+60 50%)
  [ "$prompt" -gt "$2" ] && [ "$logo" -gt 10000 ] && [ "$colour" -gt 5000 ]
}

# A run of $win in $1: the score and life lines, which only a run shows (after
# its fly-in). Sets score and life.
wine_run_shown() {
  e2e_shot "$win" "$1" 2>/dev/null || return 1
  score=$(bright "$1" 160x24+15+435 80%)
  life=$(bright "$1" 140x24+485+435 80%)
  [ "$score" -gt 300 ] && [ "$life" -gt 300 ]
}

# Sends keys to the game window (xdotool talks about focus on stderr).
wine_key() {
  xdotool key --window "$win" "$@" 2>/dev/null
}

# Waits up to $2 seconds for the log $1 to be complete (its last line written).
wine_log_done() { grep -q "GL_STENCIL_BITS" "$1" 2>/dev/null; }
wine_wait_log() { e2e_wait "the log's last line" "$2" wine_log_done "$1"; }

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
