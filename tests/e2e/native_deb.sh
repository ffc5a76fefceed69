#!/usr/bin/env bash
# The Debian package as a player meets it: `make deb` builds it, lintian finds
# no error in it, and unpacked into a scratch root (dpkg -x) it holds Debian's
# layout; each program then starts by name from another folder, finds its
# Glide library through its own RUNPATH, and shows the title in Xvfb. A Glide 2
# library named in LD_LIBRARY_PATH comes before the package's own.
#   native_deb.sh SOURCE-DIR NO-BOARD-DIR   (NO-BOARD-DIR: a libglide2x.so with no board)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

src=$(realpath "$1") no_board=$(realpath "$2")
work=$(mktemp -d)
trap 'native_cleanup' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
unset LD_LIBRARY_PATH

if ! make -C "$src" --no-print-directory deb JOBS="${JOBS:-4}" >"$work/make.log" 2>&1; then
  tail -n 30 "$work/make.log"
  fail "make deb"
  native_summary
fi
deb=$(tail -n 1 "$work/make.log")
check "make deb names the package it built ($deb)" [ -f "$deb" ]

# lintian's own run, as its reader would see it; errors fail the test.
lintian --fail-on error --display-info "$deb" 2>/dev/null | tee "$work/lintian.txt" | sed 's/^/     lintian: /'
check "lintian finds no error" [ "${PIPESTATUS[0]}" = 0 ]

root=$work/root
dpkg -x "$deb" "$root"
usr=$root/usr
for f in bin/koollwgl bin/koollglide lib/kooll/libglide2x.so share/applications/kooll.desktop \
    share/man/man6/koollwgl.6.gz share/doc/kooll/copyright share/doc/kooll/changelog.gz; do
  check "the package holds /usr/$f" [ -f "$usr/$f" ]
done
check "koollglide's man page is koollwgl's" [ "$(readlink "$usr/share/man/man6/koollglide.6.gz")" = koollwgl.6.gz ]
check "man koollwgl reads" sh -c "MANWIDTH=80 man -l '$usr/share/man/man6/koollwgl.6.gz' 2>/dev/null | grep -q 'XDG_CONFIG_HOME'"
check "the changelog is gzip -9n (no name, no time)" \
  sh -c "gzip -t '$usr/share/doc/kooll/changelog.gz' && [ \"\$(od -An -tu4 -j4 -N4 '$usr/share/doc/kooll/changelog.gz' | tr -d ' ')\" = 0 ]"
check "the copyright file is the zlib licence of ringworks.example" \
  sh -c "grep -qx 'License: Zlib' '$usr/share/doc/kooll/copyright' && grep -q 'Copyright: .*ringworks.example' '$usr/share/doc/kooll/copyright'"
for size in 16 22 24 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/kooll.png
  check "the icon at ${size}x${size}" [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ]
done
check "the 48x48 icon shows the letter (coloured pixels)" \
  [ "$(convert "$usr/share/icons/hicolor/48x48/apps/kooll.png" -background black -flatten -colorspace HSL \
       -channel G -separate -threshold 40% -format '%[fx:int(mean*w*h)]' info:)" -gt 200 ]
for program in koollwgl koollglide; do
  check "$program is stripped" sh -c "file -L '$usr/bin/$program' | grep -q ', stripped'"
done
check "libglide2x.so is stripped" sh -c "file -L '$usr/lib/kooll/libglide2x.so' | grep -q ', stripped'"

# The RUNPATH leads from /usr/bin to /usr/lib/kooll, so it holds wherever the
# tree is unpacked; that is why the library is found here without any help.
dynamic=$(readelf -d "$usr/bin/koollglide")
no_rpath() { ! grep -q '(RPATH)' <<<"$dynamic"; }
check "koollglide's RUNPATH is \$ORIGIN/../lib/kooll" grep -q 'RUNPATH.*\[\$ORIGIN/../lib/kooll\]' <<<"$dynamic"
check "and it has no RPATH" no_rpath
check "libglide2x.so resolves to the unpacked /usr/lib/kooll" \
  sh -c "ldd '$usr/bin/koollglide' | grep -q 'libglide2x.so => $usr/bin/../lib/kooll/libglide2x.so'"

# The desktop entry's programs, and an action for the other one.
entry=$usr/share/applications/kooll.desktop
check "the desktop entry starts koollwgl" grep -qx "Exec=koollwgl" "$entry"
check "its action starts koollglide" grep -qx "Exec=koollglide" "$entry"
check "its icon is the package's" grep -qx "Icon=kooll" "$entry"

export PATH=$usr/bin:$PATH
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_STATE_HOME=$work/home/state
for program in koollwgl koollglide; do
  check "$program --version" sh -c "cd '$elsewhere' && [ \"\$($program --version)\" = '$program 1.2' ]"
  check "$program --help names the config folder" sh -c "cd '$elsewhere' && $program --help | grep -qF '$XDG_CONFIG_HOME/kooll/kooll.ini'"
done

window_in_place() { [ "$(e2e_geometry "$win" 2>/dev/null)" = "100 100 640 480" ]; }

e2e_start_x || exit 1
for program in koollwgl koollglide; do
  (cd "$elsewhere" && exec "$program" >"$work/$program.out" 2>"$work/$program.err" </dev/null) &
  pid=$!
  if ! win=$(e2e_wait_window Kooll 60); then
    fail "$program started by name opens its window"
    sed 's/^/     | /' "$work/$program.err"
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=
    continue
  fi
  check "$program: the 640 x 480 window at (100, 100)" e2e_wait "the window in place" 15 window_in_place
  check "$program: the title's prompt" native_wait_white "$win" "$work/$program.png" 160x40+240+420 15
  check "$program: the title's logo" native_has_colour "$work/$program.png" 400x200+120+60
  xdotool key --window "$win" Escape 2>/dev/null
  e2e_wait_exit "$pid" 20
  check "$program: Escape ends it with status 0" [ "$exit_status" = 0 ]
  check "$program: nothing on standard error" [ ! -s "$work/$program.err" ]
  check "$program: nothing written in the folder it was started from" [ -z "$(ls -A "$elsewhere")" ]
done

# LD_LIBRARY_PATH comes first: a Glide 2 library that finds no board.
(cd "$elsewhere" && LD_LIBRARY_PATH=$no_board exec koollglide >"$work/nb.out" 2>"$work/nb.err" </dev/null) &
pid=$!
e2e_wait_exit "$pid" 30
check "a Glide library in LD_LIBRARY_PATH is used instead (grQuery failed!, status 255)" \
  sh -c "[ '$exit_status' = 255 ] && grep -q 'grQuery failed!' '$work/nb.err'"
native_summary
