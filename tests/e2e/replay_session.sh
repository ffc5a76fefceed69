#!/usr/bin/env bash
# Replays end to end.
#   replay_session.sh record KOOLLWGL KOOLLGLIDE KOOLL-SIM SWAP-GLIDE [KEEP]
#       A session played with real keys into koollwgl's window in Xvfb and
#       recorded (a start after the 3 s refusal, four ring changes, holes until the
#       lives are gone, Escape on the title), then played back with --fast by
#       koollwgl, koollglide and kooll-sim: each ends with status 0 and the
#       recording's final hash; the verdict is in koollwgl.log too when the
#       log is on. Then a recording killed mid-session plays to its last whole
#       block (status 4), and Escape ends a playback at its own pace (status 0
#       with where it stopped). KEEP: where to copy the recording.
#   replay_session.sh play RUNNER PROGRAM FILE HASH [SWAP-GLIDE]
#       One program plays FILE back with --fast in Xvfb (RUNNER native or
#       wine) and ends with status 0 and the final hash HASH.
# kooll.ini keeps vsync on: --fast alone must unpace the frames. koollwgl's
# log says the swap interval it got; SWAP-GLIDE is the folder of a stand-in
# Glide library that notes each grBufferSwap's interval, with which
# koollglide plays back once more: every swap of a --fast playback is 0, and
# every swap of one at its own pace is 1.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
failures=0
work=$(mktemp -d "${TMPDIR:-/tmp}/kooll-replay.XXXXXX")
cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null
  e2e_stop_x
  [ -n "${own_prefix:-}" ] && { wineserver -k 2>/dev/null; rm -rf "$own_prefix"; }
  rm -rf "$work"
}
trap cleanup EXIT

# all_swaps VALUE FILE: the stand-in noted swaps, each with the interval VALUE.
all_swaps() { [ -s "$2" ] && ! grep -qvx "$1" "$2"; }

# log_line LINE FILE: FILE holds the whole line LINE (the Windows log ends its lines in CR LF).
log_line() { tr -d '\r' <"$2" | grep -qx "$1"; }

# The run's score and lives gone and the start prompt lit: a board that
# passes white through the prompt's place is not the title.
title_back() {
  ! native_run_shown "$work/run.png" && e2e_prompt_lit "$win" "$(native_region bottom 160 40 240 420)" "$work/ready.png"
}

# ride KEY: the key pressed in a run, and the marker seen leaving its ring.
ride() {
  local y
  e2e_shot "$win" "$work/marker.png" || return 1
  y=$(native_marker_y "$work/marker.png")
  xdotool key --window "$win" "$1"
  e2e_wait "the marker to move a ring after $1" 8 native_marker_away "$y" "$work/marker.png"
}

final_hash() { sed -n 's/.*final hash \([0-9a-f]\{16\}\).*/\1/p' "$1" | tail -n 1; }

# play_back NAME COMMAND...: runs a playback in $work, checks status 0 and the hash $expected.
play_back() {
  local name=$1 status
  shift
  (cd "$work" && "$@" >"$work/$name.out" 2>"$work/$name.err")
  status=$?
  grep -h "replay:" "$work/$name.err" | sed "s/^/     $name: /"
  check "$name plays the recording back with status 0" [ "$status" -eq 0 ]
  check "$name ends on the recorded final hash" [ "$(final_hash "$work/$name.err")" = "$expected" ]
}

case ${1:-} in
record)
  koollwgl=$(realpath "$2") koollglide=$(realpath "$3") sim=$(realpath "$4") swap_glide=$(realpath "$5")
  keep=${6:-}
  e2e_start_x || exit 1
  (cd "$work" && exec "$koollwgl" --record session.kr 2>"$work/record.err") &
  game_pid=$!
  win=$(e2e_wait_window Kooll 30) || { echo "no window" >&2; exit 1; }
  xdotool windowactivate --sync "$win" 2>/dev/null
  # The refusal after the title appears is real: the first Space comes too soon.
  xdotool key --window "$win" space
  native_wait_ready || exit 1
  xdotool key --window "$win" space
  native_wait_run "$work/run.png" || exit 1
  # From the middle ring: up, back, down, back, each seen on the board.
  for key in Up Down Down Up; do ride "$key" || exit 1; done
  # Riding on, the holes take the eight lives within 36 s of the start.
  e2e_wait "the title back after a game over, Space taken" 60 title_back || exit 1
  xdotool key --window "$win" Escape
  e2e_wait "koollwgl to end" 20 bash -c "! kill -0 $game_pid 2>/dev/null"
  wait "$game_pid"
  status=$?
  game_pid=
  check "the recording session ends with status 0" [ "$status" -eq 0 ]
  expected=$(final_hash "$work/record.err")
  echo "     recorded: $(cat "$work/record.err" | grep record:)"
  check "the recording names its final hash" [ -n "$expected" ]
  printf '[window]\nlog=1\n' >"$work/kooll.ini"
  play_back koollwgl "$koollwgl" --replay session.kr --fast
  check "koollwgl.log ends with the verdict" bash -c "tail -n 1 '$work/koollwgl.log' | grep -q '^replay: whole, .*final hash $expected'"
  check "koollwgl's --fast playback swaps with interval 0" log_line "unpaced: swap interval 0" "$work/koollwgl.log"
  play_back koollglide "$koollglide" --replay session.kr --fast
  play_back koollglide-swaps env LD_LIBRARY_PATH="$swap_glide" KOOLL_TEST_GLIDE_SWAPS="$work/fast.swaps" \
    "$koollglide" --replay session.kr --fast
  check "every swap of koollglide's --fast playback is grBufferSwap(0) ($(wc -l <"$work/fast.swaps") swaps)" \
    all_swaps 0 "$work/fast.swaps"
  play_back kooll-sim "$sim" --replay session.kr
  check "the session holds a game over on the holes" grep -q "reason=lives" "$work/kooll-sim.out"
  sed 's/^/     kooll-sim: /' "$work/kooll-sim.out"
  rm -f "$work/kooll.ini"

  # Killed while recording: the blocks written so far play, and say where they end.
  (cd "$work" && exec "$koollglide" --record killed.kr 2>/dev/null) &
  game_pid=$!
  e2e_wait "two blocks of the killed recording" 30 bash -c "[ \$(stat -c %s '$work/killed.kr' 2>/dev/null || echo 0) -gt 500 ]"
  kill -KILL "$game_pid"
  wait "$game_pid" 2>/dev/null
  game_pid=
  "$sim" --replay "$work/killed.kr" >/dev/null 2>"$work/killed.err"
  status=$?
  sed 's/^/     killed: /' "$work/killed.err"
  check "a killed recording plays to its last whole block with status 4" [ "$status" -eq 4 ]
  check "and says where it was cut off" grep -q "^replay: the file is cut off after frame [0-9]* (block [0-9]*)" "$work/killed.err"

  # At its own pace, Escape ends the playback; until then every swap waits for the retrace.
  (cd "$work" && LD_LIBRARY_PATH="$swap_glide" KOOLL_TEST_GLIDE_SWAPS="$work/paced.swaps" \
    exec "$koollglide" --replay session.kr 2>"$work/stopped.err") &
  game_pid=$!
  win=$(e2e_wait_window Kooll 30) || { echo "no window" >&2; exit 1; }
  e2e_wait "the paced playback's first swaps" 20 bash -c "[ \$(wc -l <'$work/paced.swaps' 2>/dev/null || echo 0) -ge 30 ]"
  xdotool key --window "$win" Escape
  e2e_wait "the stopped playback to end" 20 bash -c "! kill -0 $game_pid 2>/dev/null"
  wait "$game_pid"
  status=$?
  game_pid=
  sed 's/^/     stopped: /' "$work/stopped.err" | grep replay
  check "Escape ends a playback with status 0" [ "$status" -eq 0 ]
  check "and it says where it stopped" grep -q "^replay: stopped by the player after frame [0-9]* of 2[0-9]*[;,]" "$work/stopped.err"
  check "every swap of the playback at its own pace is grBufferSwap(1)" all_swaps 1 "$work/paced.swaps"
  [ -n "$keep" ] && cp "$work/session.kr" "$keep"
  ;;
play)
  runner=$2 program=$(realpath "$3") file=$(realpath "$4") expected=$5 swap_glide=${6:-}
  name=$(basename "$program")
  e2e_start_x || exit 1
  cp "$file" "$work/session.kr"
  printf '[window]\nlog=1\n' >"$work/kooll.ini"
  if [ "$runner" = wine ]; then
    [ -n "${WINEPREFIX:-}" ] || { own_prefix=$(mktemp -d "${TMPDIR:-/tmp}/kooll-wine.XXXXXX"); export WINEPREFIX=$own_prefix; }
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    cp "$(dirname "$program")"/*.dll "$work/" 2>/dev/null
    play_back "$name" wine "$program" --replay session.kr --fast
  else
    play_back "$name" "$program" --replay session.kr --fast
  fi
  if [ -f "$work/koollwgl.log" ]; then
    grep -h "^unpaced:" "$work/koollwgl.log" | tr -d '\r' | sed "s/^/     $name: /"
    check "$name's --fast playback swaps with interval 0" log_line "unpaced: swap interval 0" "$work/koollwgl.log"
  fi
  if [ -n "$swap_glide" ]; then
    # The program beside the stand-in, which it then loads in place of its own Glide.
    mkdir "$work/swap"
    cp "$program" "$swap_glide"/*glide2x* "$work/swap/"
    if [ "$runner" = wine ]; then
      play_back "$name-swaps" env KOOLL_TEST_GLIDE_SWAPS=fast.swaps wine "$work/swap/$name" --replay session.kr --fast
    else
      play_back "$name-swaps" env KOOLL_TEST_GLIDE_SWAPS=fast.swaps LD_LIBRARY_PATH="$work/swap" \
        "$work/swap/$name" --replay session.kr --fast
    fi
    check "every swap of $name's --fast playback is grBufferSwap(0) ($(wc -l <"$work/fast.swaps" 2>/dev/null) swaps)" \
      all_swaps 0 "$work/fast.swaps"
  fi
  ;;
*)
  echo "usage: replay_session.sh record KOOLLWGL KOOLLGLIDE KOOLL-SIM SWAP-GLIDE [KEEP] | play RUNNER PROGRAM FILE HASH [SWAP-GLIDE]" >&2
  exit 2
  ;;
esac
[ "$failures" -eq 0 ]
