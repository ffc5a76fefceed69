#!/usr/bin/env bash
# koollglide's title in windows of three sizes: 640 x 480, 800 x 600 and
# 1280 x 720, from kooll.ini. The board draws 640 x 480 and the window shows
# that picture scaled into it, 4:3 kept: the start prompt and the whole logo
# are found where the scaled picture puts them, the bars beside it are black,
# and at 640 x 480 both are where they have always been.
#   glide_sizes.sh PROGRAM native [KOOLL-SHOT]
#   glide_sizes.sh KOOLLGLIDE.EXE wine GLIDE2X.DLL
# Natively, with kooll-shot given, the 640 x 480 window's prompt is also
# compared pixel by pixel with kooll-shot's Glide frame.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
prog=$(realpath "$1") how=$2 extra=${3:+$(realpath "$3")}

work=$(mktemp -d "${TMPDIR:-/tmp}/kooll-glide-sizes.XXXXXX")
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ "$how" = wine ] && e2e_wine_end
  e2e_stop_x
  if [ "$failures" -eq 0 ]; then rm -rf "$work"; else echo "pictures in $work"; fi
}
trap cleanup EXIT

# Room for a 1280 x 720 client area at (100, 100) with its frame.
E2E_SCREEN=1600x1200x24 e2e_start_x || exit 1
[ "$how" = wine ] && e2e_wine_prefix

# Today's 640 x 480 title, as kooll-shot draws it through softglide: the
# prompt's lit pixels (grey above 80%) span x 178..461 and y 451..465, the
# logo's coloured ones (chroma above 30%) x 63..558 (its letters bob up and
# down, never sideways).
prompt_x0=178 prompt_x1=462 prompt_y0=451 prompt_y1=466
logo_x0=63 logo_x1=559

# The box of the pixels of region WxH+X+Y of a PNG that pass a test, in the
# window's coordinates: prints "X0 Y0 X1 Y1" (ends exclusive), or "none".
lit_box() {
  local shot=$1 region=$2 how=$3 x y box
  x=${region#*+} y=${x#*+} x=${x%%+*}
  if [ "$how" = grey ]; then
    box=$(convert "$shot" -crop "$region" +repage -colorspace gray -threshold 80% \
      -format "%@ %[fx:maxima]" info: 2>/dev/null)
  else
    box=$(convert "$shot" -crop "$region" +repage -colorspace HCL -channel G -separate +channel \
      -threshold 30% -format "%@ %[fx:maxima]" info: 2>/dev/null)
  fi
  # An all-dark region has no maximum above zero.
  awk -v b="$box" -v x="$x" -v y="$y" 'BEGIN {
    split(b, p, " "); if (p[2] == 0) { print "none"; exit }
    n = split(p[1], g, /[x+]/); print x + g[3], y + g[4], x + g[3] + g[1], y + g[4] + g[2] }'
}

# Where the scaled 640 x 480 picture sits in a W x H window: "X Y W H", the
# largest 4:3 rectangle in its middle.
placed() {
  awk -v w="$1" -v h="$2" 'BEGIN {
    pw = w; ph = h
    if (w * 480 > h * 640) pw = int(h * 640 / 480); else ph = int(w * 480 / 640)
    print int((w - pw) / 2), int((h - ph) / 2), pw, ph }'
}

# Whether a window coordinate is within 2 pixels of where board coordinate
# $2 lands: $1 = window value, $2 = board value, $3 = offset, $4 = scale.
near() {
  awk -v got="$1" -v board="$2" -v at="$3" -v s="$4" 'BEGIN {
    want = at + board * s; d = got - want; exit !(d >= -2 && d <= 2) }'
}

start_game() {
  dir=$(mktemp -d -p "$work" "$1x$2.XXXX")
  printf '[window]\r\nwidth=%s\r\nheight=%s\r\n' "$1" "$2" >"$dir/kooll.ini"
  if [ "$how" = wine ]; then
    cp "$prog" "$extra" "$dir/"
    (cd "$dir" && exec wine "$(basename "$prog")" >"$dir/stdout" 2>"$dir/stderr" </dev/null) &
  else
    (cd "$dir" && exec "$prog" >"$dir/stdout" 2>"$dir/stderr") &
  fi
  pid=$!
}

find_window() {
  win=$(xdotool search --onlyvisible --name '^Kooll$' 2>/dev/null | head -n 1)
  [ -n "$win" ]
}

# A window, or a program that has ended without one.
window_or_end() {
  find_window || ! e2e_running "$pid"
}

# Takes a shot and tells whether the prompt has faded in whole: its box
# spans the scaled width (the last fading frames are dimmer, and narrower
# once thresholded).
prompt_in() {
  e2e_shot "$win" "$shot" 2>/dev/null || return 1
  read -r px0 py0 px1 py1 <<<"$(lit_box "$shot" "$band" grey)"
  [ "$px0" != none ] && near "$px0" "$prompt_x0" "$ox" "$s" && near "$px1" "$prompt_x1" "$ox" "$s"
}

# Takes a shot and tells whether its prompt is kooll-shot's, setting differ.
prompt_as_shot() {
  e2e_shot "$win" "$shot" 2>/dev/null || return 1
  convert "$shot" -crop 300x24+170+446 +repage "$work/prompt-window.png"
  differ=$(e2e_diff_pixels "$work/prompt-window.png" "$work/prompt-shot.png" 0)
  [ "$differ" = 0 ]
}

one_size() {
  local width=$1 height=$2
  local ox oy ow oh s shot band px0 py0 px1 py1 lx0 ly0 lx1 ly1
  read -r ox oy ow oh <<<"$(placed "$width" "$height")"
  s=$(awk -v w="$ow" 'BEGIN { print w / 640 }')
  echo "-- ${width} x ${height}: the picture at ${ow} x ${oh}+${ox}+${oy}"
  start_game "$width" "$height"
  if ! e2e_wait "the window Kooll" 60 window_or_end || [ -z "$win" ]; then
    fail "${width} x ${height}: a window"
    cat "$dir/stderr"
    return
  fi
  check "${width} x ${height}: the client area is the configured one" \
    e2e_wait "a ${width} x ${height} client area" 15 eval '[ "$(e2e_geometry "$win")" = "100 100 $width $height" ]'

  # The bottom tenth of the picture holds the prompt and nothing else.
  shot=$work/${width}x${height}.png
  band=${ow}x$((oh / 10))+${ox}+$((oy + oh - oh / 10))
  if ! e2e_wait "the whole prompt at ${width} x ${height}" 30 prompt_in; then
    fail "${width} x ${height}: the prompt spans its scaled place ($px0 $py0 $px1 $py1)"
  else
    echo "     prompt at x $px0..$px1, y $py0..$py1"
    check "${width} x ${height}: the prompt's top where the scaled picture puts it" near "$py0" "$prompt_y0" "$oy" "$s"
    check "${width} x ${height}: the prompt's bottom where the scaled picture puts it" near "$py1" "$prompt_y1" "$oy" "$s"
  fi

  # The logo's coloured pixels, anywhere in the window: all of its width, and
  # inside the picture.
  read -r lx0 ly0 lx1 ly1 <<<"$(lit_box "$shot" "${width}x${height}+0+0" colour)"
  echo "     logo at x $lx0..$lx1, y $ly0..$ly1"
  if [ "$lx0" = none ]; then
    fail "${width} x ${height}: a coloured logo"
  else
    check "${width} x ${height}: the logo's left edge where the scaled picture puts it" near "$lx0" "$logo_x0" "$ox" "$s"
    check "${width} x ${height}: the logo's right edge where the scaled picture puts it" near "$lx1" "$logo_x1" "$ox" "$s"
    check "${width} x ${height}: the logo is inside the picture" \
      [ "$ly0" -ge "$oy" ] && [ "$ly1" -le $((oy + oh)) ] && [ "$lx0" -ge "$ox" ] && [ "$lx1" -le $((ox + ow)) ]
  fi
  if [ "$ox" -gt 0 ]; then
    check "${width} x ${height}: black bars at the sides" \
      [ "$(bright "$shot" "${ox}x${height}+0+0" 5%)" = 0 ] && [ "$(bright "$shot" "${ox}x${height}+$((ox + ow))+0" 5%)" = 0 ]
  fi

  # The picture as it has always been at the board's own size: once faded
  # in, the prompt is kooll-shot's Glide frame's, pixel for pixel.
  if [ "$width" = 640 ] && [ "$how" = native ] && [ -n "$extra" ]; then
    "$extra" --at 5000 --out "$work" --renderer glide >/dev/null 2>&1
    convert "$work/glide-005000.png" -crop 300x24+170+446 +repage "$work/prompt-shot.png"
    check "640 x 480: the prompt is kooll-shot's, pixel for pixel" \
      e2e_wait "the prompt as kooll-shot draws it" 15 prompt_as_shot
    echo "     $differ pixels differ"
  fi
  cp "$shot" "glide_sizes_${how}_${width}x${height}.png" 2>/dev/null

  xdotool key --window "$win" Escape 2>/dev/null
  e2e_wait_exit "$pid" 20
  check "${width} x ${height}: Escape ends with status 0" [ "$exit_status" = 0 ]
  e2e_wait "the window gone" 15 eval '! find_window'
}

one_size 640 480
one_size 800 600
one_size 1280 720

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
