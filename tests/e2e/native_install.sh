#!/usr/bin/env bash
# What `cmake --install` puts in place: both programs, libglide2x.so in
# lib/kooll found by koollglide through its run path (also after the folder is
# moved), and the desktop entry; the installed programs then start and quit in
# Xvfb.
# Usage: native_install.sh BUILD-DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

build=$(realpath "$1")
work=$(mktemp -d)
trap 'native_cleanup' EXIT
export SDL_AUDIODRIVER=dummy

cmake --install "$build" --prefix "$work/prefix" >/dev/null || { fail "cmake --install"; native_summary; }
for f in bin/koollwgl bin/koollglide lib/kooll/libglide2x.so share/applications/kooll.desktop; do
    check "installed $f" [ -f "$work/prefix/$f" ]
done
check "koollglide's run path is lib/kooll beside its folder" \
    sh -c "readelf -d '$work/prefix/bin/koollglide' | grep -q 'RUNPATH.*\[\$ORIGIN/../lib/kooll\]'"
check "the desktop entry starts koollwgl" grep -qx "Exec=koollwgl" "$work/prefix/share/applications/kooll.desktop"

# Moved away from where it was installed, the library is still found in it.
mv "$work/prefix" "$work/moved"
check "libglide2x.so resolves in the moved tree" \
    sh -c "ldd '$work/moved/bin/koollglide' | grep -q '$work/moved/bin/../lib/kooll/libglide2x.so'"

e2e_start_x || exit 1
for program in koollglide koollwgl; do
    prog=$work/moved/bin/$program
    native_start "" || continue
    check "installed $program opens its window" [ "$(e2e_geometry "$win")" = "100 100 640 480" ]
    xdotool key --window "$win" Escape 2>/dev/null
    e2e_wait_exit "$pid" 20
    check "installed $program ends with status 0" [ "$exit_status" = 0 ]
done
native_summary
