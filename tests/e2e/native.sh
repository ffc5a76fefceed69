#!/usr/bin/env bash
# End to end for the native programs in a private Xvfb: window, log, keys,
# pictures, minimise and restore, every way out, full screen and failures.
# Usage: native.sh PROGRAM gl|glide SCENARIO HELPERS
#   SCENARIO: play | quit | fullscreen | toggle | sound | failure
#   HELPERS: the folder of x_close_request, x_cursor_shown, sound_samples and
#   no_board/libglide2x.so
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

prog=$(realpath "$1") renderer=$2 scenario=$3 helpers=$(realpath "$4")
[ -x "$prog" ] || { echo "no program at $prog" >&2; exit 1; }

work=$(mktemp -d)
trap 'native_cleanup' EXIT
export SDL_AUDIODRIVER=dummy
# Only X: a display that cannot be reached must fail the start, not leave SDL
# to run the game on an invisible off-screen driver.
export SDL_VIDEODRIVER=x11

scenario_play() {
    local ini="[window]"$'\n'"log=1"$'\n'
    # SDL's own event log shows what reached the pump (minimise and restore).
    SDL_EVENT_LOGGING=1 native_start "$ini" || return
    check "client area 640x480 at (100, 100)" [ "$(e2e_geometry "$win")" = "100 100 640 480" ]
    check "no sizing border (fixed size hints)" native_fixed_size "$win" 640 480
    xdotool mousemove 400 300
    sleep 0.3
    check "no mouse cursor over the window" [ "$("$helpers/x_cursor_shown")" = 0 ]
    xdotool mousemove 1000 900
    sleep 0.3
    check "the cursor outside it is shown" [ "$("$helpers/x_cursor_shown")" -gt 0 ]
    if [ "$renderer" = gl ]; then
        native_check_gl_log "$dir/koollwgl.log" "Size: width=640, height=480, fullscreen=false"
    else
        check "koollglide writes no log" [ ! -e "$dir/koollwgl.log" ]
    fi

    # The title after its fade-in: logo, prompt, credits and version, no board.
    sleep 4
    e2e_shot "$win" "$work/title.png"
    check "title shows its prompt at the bottom" native_has_white "$work/title.png" 160x40+240+420
    check "title shows the logo" native_has_colour "$work/title.png" 400x200+120+60

    xdotool key --window "$win" space
    sleep 3.5
    e2e_shot "$win" "$work/run1.png"
    check "a run shows the board" native_has_colour "$work/run1.png" 640x480+0+0 3000
    check "the board is not the title" native_differs "$work/title.png" "$work/run1.png" 20000
    check "in-run score at the bottom left" native_has_white "$work/run1.png" 180x40+0+430

    # Up moves the marker one ring in, Down back out: its white band moves
    # once the board reaches the next column boundary.
    local y0 y1 y2
    y0=$(native_marker_y "$work/run1.png")
    xdotool key --window "$win" Up
    y1=$(native_marker_moved "$y0" "$work/up.png")
    xdotool key --window "$win" Down
    y2=$(native_marker_moved "$y1" "$work/down.png")
    echo "marker rows: start $y0, after Up $y1, after Down $y2"
    check "Up moves the marker a ring higher" [ "$y1" -lt "$((y0 - 40))" ]
    check "Down brings it back" [ "$y2" -gt "$((y1 + 40))" ]

    # Minimised (unmapped, as a window manager iconifies) and restored.
    xdotool windowunmap "$win"
    sleep 1
    check "still running while minimised" e2e_running "$pid"
    check "the pump was told of the minimise" grep -q "event=SDL_WINDOWEVENT_MINIMIZED" "$dir/stderr"
    xdotool windowmap "$win"
    sleep 1.5
    check "and of the restore" grep -q "event=SDL_WINDOWEVENT_RESTORED" "$dir/stderr"
    e2e_shot "$win" "$work/restored.png"
    check "restored window keeps its size" [ "$(e2e_geometry "$win")" = "100 100 640 480" ]
    check "restored window draws the board" native_has_colour "$work/restored.png" 640x480+0+0 3000
    check "restored picture fills the window" native_has_colour "$work/restored.png" 200x480+440+0 500

    xdotool key --window "$win" Escape 2>/dev/null
    e2e_wait_exit "$pid" 20
    check "Escape ends with status 0" [ "$exit_status" = 0 ]
}

scenario_quit() {
    native_start "" || return
    sleep 1
    xdotool key --window "$win" q 2>/dev/null
    e2e_wait_exit "$pid" 20
    check "Q ends with status 0" [ "$exit_status" = 0 ]

    native_start "" || return
    sleep 1
    check "the window takes close requests" native_has_protocol "$win" WM_DELETE_WINDOW
    "$helpers/x_close_request" "$win"
    e2e_wait_exit "$pid" 20
    check "a close request ends with status 0" [ "$exit_status" = 0 ]

    # Escape during a run, not only on the title.
    native_start "" || return
    sleep 3.5
    xdotool key --window "$win" space
    sleep 1
    xdotool key --window "$win" Escape 2>/dev/null
    e2e_wait_exit "$pid" 20
    check "Escape in a run ends with status 0" [ "$exit_status" = 0 ]
}

scenario_fullscreen() {
    if [ "$renderer" = gl ]; then
        # A mode the X server does not have: the Windows fall-back line, why,
        # and the desktop's full screen (tests/e2e/native_manners.sh looks closer).
        native_start "[window]"$'\n'"fullscreen=1"$'\n'"log=1"$'\n' || return
        check "refused mode: the desktop's full screen" native_wait_geometry "0 0 1280 1024" 15
        native_check_gl_log "$dir/koollwgl.log" "Size: width=640, height=480, fullscreen=true" \
            "Failed to set fullscreen mode (ChangeDisplaySettings)" \
            "No display mode of 640x480 at 32 bits: full screen over the desktop's 1280x1024"
        xdotool key --window "$win" Escape 2>/dev/null
        e2e_wait_exit "$pid" 20
        check "status 0" [ "$exit_status" = 0 ]

        # The server's own mode: full screen from (0, 0).
        native_start "[window]"$'\n'"fullscreen=true"$'\n'"width=1280"$'\n'"height=1024"$'\n'"log=1"$'\n' || return
        check "full screen at (0, 0)" native_wait_geometry "0 0 1280 1024" 15
        check "no fall-back line" native_lacks "$dir/koollwgl.log" "Failed to set fullscreen mode"
        # The prompt fades in two seconds after the start.
        check "the prompt sits at the bottom of the screen" \
            native_wait_white root "$work/full.png" 600x100+340+900 15
        xdotool key --window "$win" Escape 2>/dev/null
        e2e_wait_exit "$pid" 20
        check "status 0" [ "$exit_status" = 0 ]
    else
        # The Glide program never changes the mode: the desktop's full screen.
        native_start "[window]"$'\n'"fullscreen=1"$'\n' || return
        check "the desktop's full screen" native_wait_geometry "0 0 1280 1024" 15
        xdotool key --window "$win" Escape 2>/dev/null
        e2e_wait_exit "$pid" 20
        check "status 0" [ "$exit_status" = 0 ]

        native_start "[window]"$'\n'"width=800"$'\n'"height=600"$'\n' || return
        check "800 x 600 window" native_wait_geometry "100 100 800 600" 15
        xdotool key --window "$win" Escape 2>/dev/null
        e2e_wait_exit "$pid" 20
        check "status 0" [ "$exit_status" = 0 ]
    fi
}

# Alt+Enter and back: koollwgl lays the picture out for the whole screen;
# koollglide scales its 640 x 480 to the screen's height with black bars
# above and below (1280 x 960 at y 32 on this 1280 x 1024 screen).
scenario_toggle() {
    native_start "" || return
    check "the prompt at the bottom of the window" native_wait_white "$win" "$work/window.png" 160x40+240+420 15
    xdotool key --window "$win" alt+Return
    check "Alt+Enter: the whole screen" native_wait_geometry "0 0 1280 1024" 15
    if [ "$renderer" = gl ]; then
        check "full screen: the prompt at the bottom of the screen" \
            native_wait_white root "$work/full.png" 600x100+340+900 15
    else
        check "full screen: the prompt scaled to the bottom of the 4:3 picture" \
            native_wait_white root "$work/full.png" 320x80+480+872 15
        check "full screen: black bars above and below" \
            [ "$(bright "$work/full.png" 1280x30+0+0 10%)" = 0 ] && [ "$(bright "$work/full.png" 1280x30+0+994 10%)" = 0 ]
    fi
    xdotool key --window "$win" alt+Return
    check "Alt+Enter again: the configured window" native_wait_geometry "100 100 640 480" 15
    sleep 0.5
    check "back in the window: the prompt at its bottom" native_wait_white "$win" "$work/back.png" 160x40+240+420 15
    # Kept beside the test for a look: toggle_<renderer>_{window,full,back}.png.
    local shot
    for shot in window full back; do cp "$work/$shot.png" "toggle_${renderer}_$shot.png" 2>/dev/null; done
    xdotool key --window "$win" Escape 2>/dev/null
    e2e_wait_exit "$pid" 20
    check "status 0" [ "$exit_status" = 0 ]
}

# The disk audio driver writes what the device was given: Space after the
# cooldown starts the swell, and the first column boundary a step sound.
scenario_sound() {
    local slot
    for slot in 0 1 2 3 4; do
        "$helpers/sound_samples" "$slot" >"$work/samples$slot.raw" || { fail "samples of slot $slot"; return; }
    done
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" native_start "" || return
    sleep 3.5
    xdotool key --window "$win" space
    # The swell lasts 2.6 s; the board scores its first points after the fly-in.
    sleep 7
    xdotool key --window "$win" Escape 2>/dev/null
    e2e_wait_exit "$pid" 20
    check "status 0" [ "$exit_status" = 0 ]
    if python3 "$here/native_sound.py" "$work/audio.raw" "$work"/samples{0,1,2,3,4}.raw; then
        pass "the device played the start and a step"
    else
        fail "the device played the start and a step"
    fi
}

# koollglide binds its Glide library by name, beside itself: without one it
# does not start; with one that has no board it gives up on standard error.
glide_failure() {
    local stub=$helpers/no_board/libglide2x.so status
    e2e_start_x || { fail "Xvfb starts"; return; }
    dir=$(mktemp -d -p "$work")
    cp "$prog" "$dir/koollglide"
    (cd "$dir" && ./koollglide 2>"$dir/stderr")
    status=$?
    check "no Glide library: the program does not load (status 127)" [ "$status" = 127 ]
    check "no Glide library: the loader names libglide2x.so" grep -q "libglide2x.so" "$dir/stderr"

    cp "$stub" "$dir/libglide2x.so"
    (cd "$dir" && KOOLL_TEST_GLIDE_CALLS="$dir/calls" ./koollglide 2>"$dir/stderr")
    status=$?
    check "no board: status -1" [ "$status" = 255 ]
    check "no board: exactly grQuery failed! on stderr" cmp -s "$dir/stderr" <(printf 'grQuery failed!')
    check "no board: Glide shut down after the query" \
        [ "$(tr '\n' ' ' <"$dir/calls")" = "grGlideInit grSstQueryHardware grGlideShutdown " ]

    rm -f "$dir/calls"
    (cd "$dir" && KOOLL_TEST_BOARD=open KOOLL_TEST_GLIDE_CALLS="$dir/calls" ./koollglide 2>"$dir/stderr")
    status=$?
    check "board not opened: status -1" [ "$status" = 255 ]
    check "board not opened: exactly grOpen failed! on stderr" cmp -s "$dir/stderr" <(printf 'grOpen failed!')
    check "board not opened: select, open, then shut down" \
        [ "$(tr '\n' ' ' <"$dir/calls")" = "grGlideInit grSstQueryHardware grSstSelect grSstWinOpen grGlideShutdown " ]
}

scenario_failure() {
    if [ "$renderer" = glide ]; then
        glide_failure
        return
    fi
    local status
    # No window system at all: the text goes to standard error.
    dir=$(mktemp -d -p "$work")
    printf '[window]\nlog=1\n' >"$dir/kooll.ini"
    (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$prog" 2>"$dir/stderr")
    status=$?
    check "no display: status 1" [ "$status" = 1 ]
    check "no display: one line on stderr says so" \
        [ "$(cat "$dir/stderr")" = "no display: DISPLAY is not set; start the game from a desktop session" ]
    check "no display: the log ends with the fatal line" \
        [ "$(tail -n 1 "$dir/koollwgl.log")" = "Fatal error: Failed to register window class (exiting)" ]

    # Windows but no OpenGL at all.
    dir=$(mktemp -d -p "$work")
    printf '[window]\nlog=1\n' >"$dir/kooll.ini"
    (cd "$dir" && env -u DISPLAY SDL_VIDEODRIVER=dummy "$prog" 2>"$dir/stderr")
    status=$?
    check "no OpenGL: status 1" [ "$status" = 1 ]
    check "no OpenGL: the text on stderr" grep -qx "Error: Could not find suitable pixel format" "$dir/stderr"

    # An X server without GLX: the box "Error" first, the log line only after it.
    e2e_start_x -extension GLX || { fail "Xvfb without GLX starts"; return; }
    dir=$(mktemp -d -p "$work")
    printf '[window]\nlog=1\n' >"$dir/kooll.ini"
    (cd "$dir" && exec "$prog" 2>"$dir/stderr") &
    pid=$!
    local box
    if ! box=$(e2e_wait_named_window Error 20); then
        fail "the box Error appears"
        cat "$dir/stderr"
        return
    fi
    pass "the box Error appears"
    sleep 0.5
    e2e_shot "$box" "$work/box.png"
    check "the box shows its text" [ "$(native_white_count "$work/box.png" 100%x100%+0+0 70)" -ge 100 ]
    check "program waits for the box" e2e_running "$pid"
    check "box shown, fatal line not yet written" native_lacks "$dir/koollwgl.log" "Fatal error"
    xdotool key --window "$box" Return 2>/dev/null
    e2e_wait_exit "$pid" 20
    check "after the box: status 1" [ "$exit_status" = 1 ]
    check "after the box: the fatal line ends the log" \
        [ "$(tail -n 1 "$dir/koollwgl.log")" = "Fatal error: Could not find suitable pixel format (exiting)" ]
    check "the configuration lines came before" \
        [ "$(head -n 1 "$dir/koollwgl.log")" = "== Configuration from kooll.ini ==" ]

    # A window on a visual the X server lacks (every configured size fits).
    dir=$(mktemp -d -p "$work")
    printf '[window]\nlog=1\n' >"$dir/kooll.ini"
    (cd "$dir" && SDL_VIDEO_X11_WINDOW_VISUALID=0x7fffff exec "$prog" 2>"$dir/stderr") &
    pid=$!
    if box=$(e2e_wait_named_window Error 20); then
        pass "no such visual: the box Error appears"
        xdotool key --window "$box" Return 2>/dev/null
    else
        fail "no such visual: the box Error appears"
    fi
    e2e_wait_exit "$pid" 20
    check "no such visual: status 1" [ "$exit_status" = 1 ]
    check "no such visual: the fatal line ends the log" \
        [ "$(tail -n 1 "$dir/koollwgl.log")" = "Fatal error: Failed to create window (exiting)" ]
}

if [ "$scenario" != failure ]; then
    e2e_start_x || exit 1
fi
"scenario_$scenario"
native_summary
