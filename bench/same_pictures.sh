#!/usr/bin/env bash
# Proof that a speed-up changed nothing on screen: kooll-shot draws a fixed set
# of scripted frames (title, intro, run, hits with their flash frames, a game
# over and its tally) with both renderers at two window sizes, and every picture
# must equal the kept one byte for byte (ImageMagick's compare -metric AE).
#   same_pictures.sh KOOLL-SHOT DIR
# An empty or missing DIR is filled with the pictures of this build (the
# "before" set; keep it outside the source tree); otherwise this build's
# pictures are compared against it. Exits non-zero on any difference.
set -euo pipefail
shot=$1
keep=$2

# Every 500 ms of a session two minutes long: the player starts at once and
# changes rings a few times, so some columns are ridden past and some holes hit.
ticks=$(seq -s, 0 500 120000)
keys=space@3100,up@9000,down@15500,down@22000,space@35000,up@40000,space@52000,up@61000,space@70000,down@75000,space@90000,space@105000
sessions=("gl 640x480" "gl 1280x720" "glide 640x480")

render() {
  local out=$1 s renderer size
  for s in "${sessions[@]}"; do
    read -r renderer size <<<"$s"
    mkdir -p "$out/$renderer-$size"
    "$shot" --renderer "$renderer" --size "$size" --keys "$keys" --at "$ticks" \
      --out "$out/$renderer-$size" >/dev/null
  done
}

if [ ! -d "$keep" ] || [ -z "$(ls -A "$keep")" ]; then
  render "$keep"
  echo "kept $(find "$keep" -name '*.png' | wc -l) pictures in $keep"
  exit 0
fi

now=$(mktemp -d "${TMPDIR:-/tmp}/kooll-pictures.XXXXXX")
trap 'rm -rf "$now"' EXIT
render "$now"
total=0
differ=0
while IFS= read -r -d '' before; do
  after=$now/${before#"$keep"/}
  total=$((total + 1))
  if [ ! -f "$after" ]; then
    echo "missing: ${before#"$keep"/}"
    differ=$((differ + 1))
    continue
  fi
  pixels=$(compare -metric AE "$before" "$after" null: 2>&1 || true)
  if [ "$pixels" != 0 ]; then
    echo "differs: ${before#"$keep"/} ($pixels pixels)"
    differ=$((differ + 1))
  fi
done < <(find "$keep" -name '*.png' -print0 | sort -z)
echo "$total pictures compared, $differ differ"
[ "$total" -gt 0 ] && [ "$differ" -eq 0 ]
