#!/usr/bin/env bash
# The native programs' pace as a player's machine runs them: under Xvfb, on the
# title and in a run, at 640 x 480 and 1920 x 1080, the frames shown with vsync
# on must be within 5% of the display's rate, koollwgl (llvmpipe) must use at
# most 0.6 cores at 640 x 480 and 1.2 at 1920 x 1080, and koollglide at most
# 0.15 cores at 1920 x 1080 (its board stretched onto the window); with vsync=0 the
# figures of an unpaced program are printed beside them. Each figure is the
# median of REPS runs (default 3), with the spread. Exits non-zero on a miss.
# With REPORT.json, the figures are written there too.
#   bench/desktop_pace.sh KOOLLWGL KOOLLGLIDE [REPORT.json]
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tests/e2e/lib.sh"
reps=${REPS:-3}
work=$(mktemp -d)
trap 'native_cleanup' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
E2E_SCREEN=1920x1080x24 e2e_start_x || exit 1
# Cores at most, paced, by program and size; none where no budget is set.
declare -A budget=([koollwgl/640x480]=0.6 [koollwgl/1920x1080]=1.2 [koollglide/1920x1080]=0.15)
missed=0

rows=()
three() { sort -g | awk '{ v[NR] = $1 } END { printf "%s, %s, %s", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
spread() { sort -g | awk '{ v[NR] = $1 } END { printf "%s (%s to %s)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-12s %-10s %-6s %-5s %-26s %-26s %s\n' program size phase vsync cores frames/s budget
for prog in "$1" "$2"; do
  prog=$(realpath "$prog")
  name=$(basename "$prog")
  for size in 640x480 1920x1080; do
    for phase in title run; do
      for vsync in 1 0; do
        # Unpaced runs only on the title: they show what pacing saves.
        [ "$vsync" = 0 ] && [ "$phase" = run ] && continue
        : >"$work/cores" && : >"$work/rates"
        for _ in $(seq 1 "$reps"); do
          native_pace "$size" "$vsync" "$phase" 6 >/dev/null || continue
          echo "$cores" >>"$work/cores"
          echo "$rate" >>"$work/rates"
        done
        [ -s "$work/rates" ] || { echo "$name $size $phase: no figure"; missed=1; continue; }
        verdict=
        if [ "$vsync" = 1 ]; then
          r=$(median <"$work/rates")
          awk -v r="$r" -v hz="$hz" 'BEGIN { exit !(r >= hz * 0.95 && r <= hz * 1.05) }' ||
            { verdict="rate MISSED"; missed=1; }
          b=${budget[$name/$size]:-}
          if [ -n "$b" ]; then
            c=$(median <"$work/cores")
            if awk -v c="$c" -v b="$b" 'BEGIN { exit !(c <= b) }'; then
              verdict="${verdict:-ok} (cores at most $b)"
            else
              verdict="$verdict cores MISSED (at most $b)"; missed=1
            fi
          fi
          verdict=${verdict:-ok}
        fi
        printf '%-12s %-10s %-6s %-5s %-26s %-26s %s\n' "$name" "$size" "$phase" "$vsync" \
          "$(spread <"$work/cores")" "$(spread <"$work/rates")" "$verdict"
        rows+=("{\"program\": \"$name\", \"size\": \"$size\", \"phase\": \"$phase\", \"vsync\": $vsync, \"cores\": [$(three <"$work/cores")], \"frames_per_second\": [$(three <"$work/rates")], \"display_hz\": ${hz:-0}, \"verdict\": \"$verdict\"}")
      done
    done
  done
done
if [ -n "${3:-}" ]; then
  {
    echo '{"figures": "median, min, max of each", "rows": ['
    for i in "${!rows[@]}"; do
      [ "$i" -gt 0 ] && echo ','
      printf '  %s' "${rows[$i]}"
    done
    echo
    echo ']}'
  } >"$3"
fi
exit $missed
