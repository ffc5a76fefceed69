#!/usr/bin/env bash
# One table of hostile set-ups of kooll.ini and the start-up log, for one of the
# four programs: sizes of 0, 1, negative, 100000, words, 31 and 300 characters;
# full screen with junk; a kooll.ini that is a folder, unreadable, empty or only
# junk; a koollwgl.log that cannot be created. Each case either runs (Escape
# then ends it with status 0) or shows the box "Error" and ends with status 1,
# as its row says; never a crash, a hang or a partial log.
#   hostile_config.sh PROGRAM native|wine [GLIDE2X.DLL]
#   HOSTILE_CASES="size_zero ini_folder" runs only those rows.
# Native cases run side by side, each with its own Xvfb; under Wine they run
# one after another, since one prefix has one foreground window.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

prog=$(realpath "$1") kind=$2 dll=${3:-}
[ -x "$prog" ] || [ -f "$prog" ] || { echo "no program at $prog" >&2; exit 1; }
case $(basename "$prog") in
  *wgl*) renderer=gl ;;
  *) renderer=glide ;;
esac
work=$(mktemp -d "${TMPDIR:-/tmp}/kooll-hostile.XXXXXX")
export SDL_AUDIODRIVER=dummy
# Only X11: should SDL fail to reach the X server it would otherwise fall back
# to a driver without windows, and the game would run unseen.
export SDL_VIDEODRIVER=x11

long() { printf "%${1}s" "" | tr ' ' "$2"; }
# koollwgl also writes its start-up log in every case that can have one.
log_on=$'log=1\n'

# case | what the row sets up | expected of koollwgl, koollglide, koollwgl.exe, koollglide.exe
#   runs: the title shows, Escape ends it with status 0; box: the box "Error",
#   then status 1 (the Linux programs keep a window between 160 x 120 and the
#   display's size, so every size runs there). "runs defaults": in the default
#   640 x 480 window at (100, 100).
table=(
  "size_zero|width=0, height=0|runs|runs|runs|runs"
  "size_one|width=1, height=1|runs|runs|runs|runs"
  "size_negative|width=-640, height=-480|runs|runs|runs|runs"
  "width_100000|width=100000|runs|runs|runs|runs"
  "height_100000|height=100000|runs|runs|runs|runs"
  "size_words|width=wide, height=tall|runs|runs|runs|runs"
  "size_31_chars|31-character width and height|runs|runs|runs|runs"
  "size_300_chars|300-character width and height|runs|runs|runs|runs"
  "fullscreen_junk|fullscreen with control bytes and 300 characters|runs defaults|runs defaults|runs defaults|runs defaults"
  "ini_folder|kooll.ini is a folder|runs defaults|runs defaults|runs defaults|runs defaults"
  "ini_unreadable|kooll.ini cannot be read|runs defaults|runs defaults|runs defaults|runs defaults"
  "ini_empty|kooll.ini is empty|runs defaults|runs defaults|runs defaults|runs defaults"
  "ini_junk|kooll.ini holds only junk lines|runs defaults|runs defaults|runs defaults|runs defaults"
  "log_folder|log=1 and koollwgl.log is a folder|runs defaults|runs defaults|runs defaults|runs defaults"
)

# Writes the case's files into folder $2; sets log_expected when koollwgl can
# read log=1 and create its log there.
setup_case() {
  local name=$1 dir=$2
  local ini="[window]"$'\n'
  log_expected=0
  case $name in
    size_zero) ini+=$'width=0\nheight=0\n' ;;
    size_one) ini+=$'width=1\nheight=1\n' ;;
    size_negative) ini+=$'width=-640\nheight=-480\n' ;;
    width_100000) ini+=$'width=100000\n' ;;
    height_100000) ini+=$'height=100000\n' ;;
    size_words) ini+=$'width=wide\nheight=tall\n' ;;
    # Only the first 29 characters of a number count: width 6, height 480.
    size_31_chars) ini+="width=0000000000000000000000000000640"$'\n'"height=480 rows high, if it pleases"$'\n' ;;
    size_300_chars) ini+="width=$(long 300 1)"$'\n'"height=$(long 300 9)"$'\n' ;;
    # Seen through a 32-byte buffer: "TRUE" and then junk, so not a flag that is set.
    fullscreen_junk) ini+=$'fullscreen=TRUE\x01\x02\x7f\x1b[1m'"$(long 290 x)"$'\n' ;;
    ini_folder) mkdir "$dir/kooll.ini"; return ;;
    ini_unreadable)
      printf '[window]\nwidth=320\nheight=200\nlog=1\n' >"$dir/kooll.ini"
      if [ "$(id -u)" -ne 0 ]; then
        chmod 000 "$dir/kooll.ini"
      else
        # Root reads any file whatever its mode; a file whose every read fails
        # stands in: the program's own memory at offset 0, which is unmapped.
        rm "$dir/kooll.ini"
        ln -s /proc/self/mem "$dir/kooll.ini"
      fi
      return ;;
    ini_empty) : >"$dir/kooll.ini"; return ;;
    ini_junk)
      printf '\x00\x01\x02 no equals here\r\n%s\r\n[\r\n]]][\x80\xff\r\n=\r\n==width\r\n\x1a\x1a\x1a' \
        "$(long 300 '#')" >"$dir/kooll.ini"
      return ;;
    log_folder) mkdir "$dir/koollwgl.log"; printf '%s%s' "$ini" "$log_on" >"$dir/kooll.ini"; return ;;
  esac
  printf '%s%s' "$ini" "$log_on" >"$dir/kooll.ini"
  log_expected=1
}

# Starts the program in folder $1 (standard streams into files there). Sets pid.
start_program() {
  local dir=$1
  if [ "$kind" = wine ]; then
    cp "$prog" "$dir/"
    [ -z "$dll" ] || cp "$dll" "$dir/"
    (cd "$dir" && exec wine "./$(basename "$prog")" >"$dir/stdout" 2>"$dir/stderr" </dev/null) &
  else
    (cd "$dir" && exec "$prog" >"$dir/stdout" 2>"$dir/stderr" </dev/null) &
  fi
  pid=$!
}

# Runs one case with the X server in $DISPLAY; writes "<ok|FAIL> | row" to $3.
run_case() {
  local name=$1 expected=$2 out=$3
  local dir=$work/$name
  mkdir -p "$dir"
  setup_case "$name" "$dir"
  start_program "$dir"
  local outcome= win= box= i geometry=
  for i in $(seq 1 400); do
    if ! e2e_running "$pid"; then outcome=exited; break; fi
    box=$(e2e_named_window Error)
    if [ -n "$box" ]; then outcome=box; break; fi
    win=$(xdotool search --onlyvisible --name '^Kooll$' 2>/dev/null | head -n 1)
    if [ -n "$win" ]; then outcome=window; break; fi
    sleep 0.1
  done
  local said= problems=()
  case $outcome in
    window)
      sleep 1.5   # frames of the title go by
      geometry=$(e2e_geometry "$win" 2>/dev/null)
      e2e_running "$pid" || problems+=("the game ended by itself")
      xdotool key --window "$win" Escape 2>/dev/null
      e2e_wait_exit "$pid" 20
      said="runs in ${geometry:-?}, Escape: status $exit_status"
      [ "$exit_status" = 0 ] || problems+=("Escape should end it with status 0")
      ;;
    box)
      sleep 0.3
      xdotool key --window "$box" Return 2>/dev/null
      e2e_wait_exit "$pid" 20
      said="box Error, then status $exit_status"
      [ "$exit_status" = 1 ] || problems+=("the box should end it with status 1")
      ;;
    exited)
      wait "$pid"; exit_status=$?
      said="ended without a window, status $exit_status"
      ;;
    *)
      said="neither a window nor the box within 40 s"
      if e2e_running "$pid"; then
        said+=" (still running: $(tr '\0' ' ' <"/proc/$pid/wchan" 2>/dev/null); windows: $(xwininfo -root -children 2>/dev/null | grep -c '"Kooll"'))"
      fi
      kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
      ;;
  esac

  local want=${expected%% *}
  [ "$want" = runs ] && [ "$outcome" != window ] && problems+=("expected to run")
  [ "$want" = box ] && [ "$outcome" != box ] && problems+=("expected the box")
  if [[ "$expected" == *defaults* ]] && [ "$outcome" = window ] && [ "$geometry" != "100 100 640 480" ]; then
    problems+=("expected the default 640x480 window at (100, 100)")
  fi

  # The start-up log: whole when it exists, never where it cannot be.
  local log=$dir/koollwgl.log
  if [ "$renderer" = gl ] && [ -f "$log" ]; then
    # A Windows program's text file ends its lines with CR LF.
    local last first
    last=$(tail -n 1 "$log" | tr -d '\r')
    first=$(head -n 1 "$log" | tr -d '\r')
    [ "$first" = "== Configuration from kooll.ini ==" ] || problems+=("the log starts elsewhere")
    if [ "$outcome" = box ]; then
      [[ "$last" =~ ^Fatal\ error:\ .+\ \(exiting\)$ ]] || problems+=("the log does not end with the fatal line")
      said+="; log ends: $last"
    else
      [[ "$last" =~ ^\ GL_STENCIL_BITS\ =\ [0-9]+$ ]] || problems+=("the log is not complete: '$last'")
      said+="; log complete"
    fi
  fi
  if [ "$name" = log_folder ] && [ ! -d "$log" ]; then problems+=("koollwgl.log is no longer a folder"); fi
  if [ "$renderer" = gl ] && [ "$log_expected" = 1 ] && [ ! -f "$log" ]; then
    problems+=("no start-up log")
  fi
  if [ "$log_expected" = 0 ] && [ -f "$log" ]; then problems+=("a log nobody asked for"); fi
  # A sanitised build says what went wrong on standard error.
  if grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:' "$dir/stderr" 2>/dev/null; then
    problems+=("a sanitizer report")
    grep -E -A8 'ERROR|runtime error' "$dir/stderr" | head -n 20 >&2
  fi

  local verdict=ok
  if [ ${#problems[@]} -ne 0 ]; then
    verdict=FAIL
    problems+=("its standard error: $(tail -n 3 "$dir/stderr" 2>/dev/null | tr '\n' ' ')")
  fi
  local joined
  joined=$(IFS=';'; echo "${problems[*]:-}")
  printf '%s | %-15s | %s%s\n' "$verdict" "$name" "$said" "${joined:+ -- $joined}" >"$out"
}

# Each case has its own X server (kept up between clients by e2e_start_x).
run_native_case() {
  e2e_start_x || { echo "FAIL | $1 | Xvfb did not start" >"$3"; return; }
  run_case "$@"
  e2e_stop_x
}

cleanup() {
  jobs -p | xargs -r kill 2>/dev/null
  [ "$kind" = wine ] && e2e_wine_end
  [ "$kind" = wine ] && e2e_stop_x
  find "$work" -name kooll.ini -exec chmod 644 {} + 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

if [ "$kind" = wine ]; then
  # A private X server: the prefix's desktop must not hold other programs' windows.
  e2e_start_x -noreset || exit 1
  e2e_wine_prefix
fi

parallel=${HOSTILE_JOBS:-4}
case_jobs=()
for row in "${table[@]}"; do
  IFS='|' read -r name what native_gl native_glide wine_gl wine_glide <<<"$row"
  [ -z "${HOSTILE_CASES:-}" ] || [[ " $HOSTILE_CASES " == *" $name "* ]] || continue
  column=${kind}_${renderer}
  expected=${!column}
  if [ "$kind" = wine ]; then
    run_case "$name" "$expected" "$work/$name.result"
  else
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n; done
    run_native_case "$name" "$expected" "$work/$name.result" &
    case_jobs+=($!)
  fi
done
[ ${#case_jobs[@]} -eq 0 ] || wait "${case_jobs[@]}"

echo "hostile configuration, $(basename "$prog") ($kind):"
failed=0
for row in "${table[@]}"; do
  IFS='|' read -r name what _ <<<"$row"
  [ -z "${HOSTILE_CASES:-}" ] || [[ " $HOSTILE_CASES " == *" $name "* ]] || continue
  line=$(cat "$work/$name.result" 2>/dev/null || echo "FAIL | $name | no result")
  echo "  $line  [$what]"
  [[ "$line" == ok* ]] || failed=$((failed + 1))
done
[ "$failed" -eq 0 ] || { echo "$failed case(s) failed"; exit 1; }
echo "all cases behaved"
