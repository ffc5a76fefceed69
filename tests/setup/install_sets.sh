#!/usr/bin/env bash
# What each make command asks the install script for, and what the script then
# asks apt for, with dpkg and apt stood in for: make play installs exactly the
# play set, with no second architecture; the test lab brings i386.
#   install_sets.sh SOURCE-DIR
set -uo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
src=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/kooll-sets.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The install lines of a make command's recipe, without running it.
install_lines() { make -s -n -C "$src" "$1" 2>/dev/null | grep install-deps; }
check "make play runs one install: of the play set" [ "$(install_lines play)" = "scripts/install-deps play" ]
check "make web adds the web set" [ "$(install_lines web)" = "scripts/install-deps play web" ]
check "make test installs every set" [ "$(install_lines test)" = "scripts/install-deps all" ]

# Stand-ins: nothing is installed, every call is written down.
mkdir "$work/bin"
for tool in dpkg-query dpkg apt-get sudo id; do
  cat >"$work/bin/$tool" <<STUB
#!/bin/sh
echo "$tool \$*" >>"$work/calls"
case "$tool \$1" in
  "id -u") echo 1000 ;;
  "sudo "*) exec "\$@" ;;
  "dpkg-query "*) exit 1 ;;
esac
exit 0
STUB
  chmod +x "$work/bin/$tool"
done
# Runs the script on the stand-ins; prints what apt-get was asked to install.
asked() {
  : >"$work/calls"
  PATH="$work/bin:$PATH" "$src/scripts/install-deps" "$@" >/dev/null 2>&1 || echo "install-deps failed"
  sed -n 's/^apt-get install -y -qq --no-install-recommends //p' "$work/calls" | tr ' ' '\n'
}
added_arch() { grep -q "^dpkg --add-architecture i386" "$work/calls"; }
no_arch() { ! added_arch; }
lacks() { ! grep -Eq "$1" <<<"$2"; }

play_list=$("$src/scripts/install-deps" --list play)
play_asked=$(asked play)
check "make play asks apt for exactly the play list" [ "$play_asked" = "$play_list" ]
echo "     play: $(echo $play_list)"
check "and adds no architecture" no_arch
lab='^(wine|wine32:i386|chromium|emscripten|googletest|libgtest-dev|libbenchmark-dev|clang|imagemagick|xvfb)$'
check "no test, web or Windows package in the play list" lacks "$lab" "$play_list"
for p in libsdl2-dev cmake; do
  check "the play list holds $p" grep -qx "$p" <<<"$play_list"
done

web_asked=$(asked play web)
check "make web: no Chromium" lacks "^chromium$" "$web_asked"
check "make web: no architecture" no_arch
check "make web: emscripten" grep -qx emscripten <<<"$web_asked"

all_asked=$(asked all)
check "make test: Chromium and the 32-bit Wine" grep -qx chromium <<<"$all_asked" &&
  grep -qx "wine32:i386" <<<"$all_asked"
check "make test adds i386" added_arch
check "make test asks for the play list too" [ -z "$(comm -23 <(sort <<<"$play_list") <(sort <<<"$all_asked"))" ]

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
