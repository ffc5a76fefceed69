#!/usr/bin/env bash
# kooll-shot draws the same scripted title, intro and in-run frames through the
# OpenGL flush and through the Glide flush; the two pictures of each frame must
# be alike. They differ only where the Glide flush snaps vertices to sixteenths,
# draws text with 1-bit alpha, skips triangles far off screen and names its
# renderer; elsewhere by at most one step of RGB 565, which the board's dither
# spreads over every pixel.
#   kooll_shot_alike.sh KOOLL-SHOT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/lib.sh"
shot=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/kooll-alike.XXXXXX")
trap 'rm -rf "$dir"' EXIT

ticks=(002900 004800 009000)   # title, the run's fly-in, the run
for renderer in gl glide; do
  "$shot" --renderer "$renderer" --keys space@3100 --at 2900,4800,9000 --out "$dir" >/dev/null
done

# One step of a 5-bit channel is 255/31 = 8.2 of 255: 3.3% lets a channel
# differ by 8 and no more (by 8 red and blue, by two 6-bit steps green).
fuzz=3.3%
total=$((640 * 480))
allowed=$((total * 3 / 100))
status=0
for t in "${ticks[@]}"; do
  size=$(identify -format "%wx%h" "$dir/glide-$t.png")
  [ "$size" = 640x480 ] || { echo "glide-$t.png is $size, not 640x480"; status=1; }
  differ=$(e2e_diff_pixels "$dir/gl-$t.png" "$dir/glide-$t.png" "$fuzz" || true)
  echo "tick $t: $differ of $total pixels differ (allowed $allowed)"
  [ "$differ" -le "$allowed" ] || status=1
done

# The measure tells frames apart: the title is nothing like the run.
apart=$(e2e_diff_pixels "$dir/glide-002900.png" "$dir/glide-009000.png" "$fuzz" || true)
echo "title against run: $apart pixels differ"
[ "$apart" -gt $((total * 30 / 100)) ] || status=1
exit $status
