# Helpers of native.sh: starting a program in its own folder, checks that count
# failures, and what a screenshot shows. Source it after lib.sh.

failures=0
pid= win= dir=

pass() { echo "ok   - $1"; }
fail() { echo "FAIL - $1"; failures=$((failures + 1)); }

# check "what" command...: passes when the command succeeds.
check() {
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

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
    local i
    for i in $(seq 1 100); do
        [ -z "$(xdotool search --name '^Kooll$' 2>/dev/null)" ] && break
        sleep 0.1
    done
    # A game that quits on a key press takes its window away before xdotool
    # sends the release, so the key stays down in the server, and the next
    # game's window would find it held as it gains focus (SDL reports held keys
    # as pressed): release every key the tests press.
    xdotool keyup Escape q space Up Down 2>/dev/null || true
    (cd "$dir" && exec "$prog" >"$dir/stdout" 2>"$dir/stderr") &
    pid=$!
    if ! win=$(e2e_wait_window Kooll 60); then
        fail "the window Kooll appears"
        cat "$dir/stderr" >&2
        kill "$pid" 2>/dev/null
        return 1
    fi
    # SDL may replace its first window while it starts (full screen does): go
    # on with the one that stays.
    local again
    for i in $(seq 1 20); do
        sleep 0.5
        again=$(e2e_wait_window Kooll 10) || break
        [ "$again" = "$win" ] && break
        win=$again
    done
}

# Waits up to $2 seconds for a window named Kooll with the client geometry $1
# ("X Y WIDTH HEIGHT") and makes it $win: a window that goes full screen may be
# replaced by SDL, and a loaded machine takes its time to show the new one.
native_wait_geometry() {
    local i id
    for i in $(seq 1 $(($2 * 4))); do
        for id in $(xdotool search --onlyvisible --name '^Kooll$' 2>/dev/null); do
            if [ "$(e2e_geometry "$id" 2>/dev/null)" = "$1" ]; then
                win=$id
                return 0
            fi
        done
        sleep 0.25
    done
    echo "     no Kooll window at $1; seen: $(e2e_geometry "$win" 2>&1)"
    return 1
}

# Takes screenshots of $1 into $2 for up to $4 seconds until the region $3
# shows white (a text), for pictures that need the game to have drawn first.
native_wait_white() {
    local i
    for i in $(seq 1 $(($4 * 2))); do
        e2e_shot "$1" "$2" 2>/dev/null && [ "$(native_white_count "$2" "$3" 2>/dev/null)" -ge 20 ] && break
        sleep 0.5
    done
    native_has_white "$2" "$3"
}

# Whether the process still runs (an ended child that was not waited for yet is
# a zombie, which kill -0 still finds).
native_running() {
    [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status"
}

# Waits up to $2 seconds for the started program to end and sets exit_status to
# its status, or to "timeout" (then it is killed). Runs in this shell, so that
# wait can collect the status.
native_wait_exit() {
    local i
    exit_status=timeout
    for i in $(seq 1 $(($2 * 10))); do
        if ! native_running "$1"; then
            wait "$1"
            exit_status=$?
            pid=
            return 0
        fi
        sleep 0.1
    done
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    pid=
}

# Waits up to $2 seconds for a top-level window named $1 and prints its id.
# Unlike xdotool's search this also finds windows that name themselves in
# UTF-8 only (SDL's message box does).
native_find_window() {
    local i id
    for i in $(seq 1 $(($2 * 10))); do
        id=$(xwininfo -root -children | awk -v name="\"$1\":" '$2 == name { print $1; exit }')
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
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
native_marker_moved() {
    local i y=$1
    for i in $(seq 1 27); do
        sleep 0.3
        e2e_shot "$win" "$2"
        y=$(native_marker_y "$2")
        [ "$y" -lt "$(($1 - 40))" ] || [ "$y" -gt "$(($1 + 40))" ] && break
    done
    echo "$y"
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
