#!/usr/bin/env bash
# koollglide.exe under Wine in a private X server, in three folders:
#   with our glide2x.dll: the window opens at (100, 100) with a 640 x 480 client
#     area, shows the title (logo and prompt), Space starts a run, Escape quits
#     with status 0; configured to 800 x 600 the client area is 800 x 600;
#   with a stand-in glide2x.dll that finds no board: "grQuery failed!" on
#     standard error, no window shown, status -1 (255 to the shell);
#   with no glide2x.dll at all: the program does not start (non-zero status,
#     no window).
#   wine_glide.sh KOOLLGLIDE.EXE GLIDE2X.DLL NO-BOARD-GLIDE2X.DLL
# Uses $WINEPREFIX when it is set (a temporary prefix otherwise).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
exe=$1 dll=$2 no_board_dll=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/kooll-wine-glide.XXXXXX")
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  e2e_wine_end
  e2e_stop_x
  rm -rf "$work"
}
trap cleanup EXIT

# A private X server even when the caller has one, so that no other window
# named Kooll can be mistaken for ours. A new prefix is made with it running:
# Wine picks its display driver when the prefix starts.
e2e_start_x || exit 1
e2e_wine_prefix

# Starts koollglide.exe in folder $1 with standard error into $1/stderr.
start_game() {
  (cd "$1" && exec wine koollglide.exe 2>"$1/stderr") &
  pid=$!
}

# Sets `result` to the game's exit status (or "timeout") after at most $1
# seconds. Not in a subshell: only this shell can wait for the game.
game_status() {
  e2e_wait_exit "$pid" "$1"
  result=$exit_status
}

# Watches for a visible window named Kooll while the game runs (at most 30
# seconds); prints "shown" if one appeared.
window_or_end() {
  e2e_visible_window Kooll >/dev/null && seen=shown
  ! e2e_running "$pid"
}
watch_no_window() {
  seen=
  e2e_wait "the game to end" 30 window_or_end >/dev/null 2>&1
  echo "$seen"
}

# --- with our glide2x.dll -------------------------------------------------------
mkdir "$work/ok"
cp "$exe" "$dll" "$work/ok/"
start_game "$work/ok"
if id=$(e2e_wait_window Kooll 60); then
  geometry=$(e2e_geometry "$id")
  [ "$geometry" = "100 100 640 480" ] || fail "client area is '$geometry', not 100 100 640 480"

  # The title texts fade in after two seconds and the logo flies in: wait for
  # both, in colour. A window not yet drawn shows white, which is bright too.
  title=$work/title.png win=$id
  e2e_wait "the prompt and the logo" 15 wine_title_shown "$title" 1000
  score=$(bright "$title" 160x24+15+435 80%)
  echo "title: prompt $prompt, logo $logo ($colour saturated), score line $score bright pixels"
  [ "$prompt" -gt 1000 ] || fail "no start prompt on the title screen"
  [ "$logo" -gt 10000 ] && [ "$colour" -gt 5000 ] || fail "no coloured logo on the title screen"
  [ "$score" -lt 20 ] || fail "a score line on the first title screen"

  # Space starts a run once the pause after start-up is over (the prompt at
  # full brightness); after the fly-in the score and life lines show.
  run=$work/run.png
  wine_wait_ready
  xdotool key --window "$id" space
  e2e_wait "a run's score and lives" 10 wine_run_shown "$run"
  echo "run: score line $score, life line $life bright pixels"
  [ "$score" -gt 300 ] && [ "$life" -gt 300 ] || fail "Space did not start a run"

  # Kept beside the test for a look: wine_glide_title.png, wine_glide_run.png.
  cp "$title" wine_glide_title.png 2>/dev/null
  cp "$run" wine_glide_run.png 2>/dev/null

  xdotool key --window "$id" Escape
  game_status 20
  [ "$result" = 0 ] || fail "Escape ended the program with status $result, not 0"
else
  fail "no window with our glide2x.dll"
  game_status 1
fi

# --- a configured 800 x 600 window ("yes" is not a full-screen flag) ----------------
mkdir "$work/sized"
cp "$exe" "$dll" "$work/sized/"
printf '[window]\r\nwidth=800\r\nheight=600\r\nfullscreen=yes\r\n' >"$work/sized/kooll.ini"
start_game "$work/sized"
if id=$(e2e_wait_window Kooll 60); then
  geometry=$(e2e_geometry "$id")
  echo "configured 800 x 600: client area $geometry"
  [ "$geometry" = "100 100 800 600" ] || fail "client area is '$geometry', not 100 100 800 600"
  win=$id
  e2e_wait "the window to show a picture" 20 wine_lit || fail "the 800 x 600 window shows no picture"
  xdotool key --window "$id" Escape
  game_status 20
  [ "$result" = 0 ] || fail "Escape ended the sized program with status $result, not 0"
else
  fail "no window with an 800 x 600 configuration"
  game_status 1
fi

# --- with a glide2x.dll that finds no board --------------------------------------
mkdir "$work/no-board"
cp "$exe" "$work/no-board/"
cp "$no_board_dll" "$work/no-board/glide2x.dll"
start_game "$work/no-board"
shown=$(watch_no_window)
game_status 30
message=$(cat "$work/no-board/stderr")
echo "no board: status $result, standard error '$message'"
[ "$result" = 255 ] || fail "status $result without a board, not 255"
[ "$message" = "grQuery failed!" ] || fail "standard error is '$message'"
[ "$(tail -c 1 "$work/no-board/stderr" | od -An -c | tr -d ' ')" = "!" ] || fail "the message ends in a line end"
[ -z "$shown" ] || fail "a window was shown without a board"

# --- with no glide2x.dll ---------------------------------------------------------
mkdir "$work/no-dll"
cp "$exe" "$work/no-dll/"
start_game "$work/no-dll"
shown=$(watch_no_window)
game_status 30
echo "no library: status $result"
[ "$result" != 0 ] && [ "$result" != timeout ] || fail "status $result without glide2x.dll"
[ -z "$shown" ] || fail "a window was shown without glide2x.dll"
grep -q "grQuery" "$work/no-dll/stderr" && fail "the program ran without glide2x.dll"

[ "$failures" -eq 0 ] || exit 1
