#!/usr/bin/env bash
# The native programs' pace as a player's machine runs them: under Xvfb, on the
# title and in a run, at 640 x 480 and 1920 x 1080, paced (vsync 1) and, on the
# title, unpaced (vsync 0). Paced, the frames shown must be within 5% of the
# display's rate, and the cores used must be at most twice what the frames
# themselves cost: paced cores / (display rate x the processor time of one
# unpaced frame, the unpaced run's cores over its frames a second, same
# program, size and scene, same run). That ratio is given for the program
# alone and with the X server's cores added (a presenter that moved its work
# into the server must not look cheaper); both must hold. Each figure is the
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
# Room for a 1920 x 1080 window where SDL places it, (100, 100): a part off
# the screen would photograph black.
E2E_SCREEN=2560x1440x24 e2e_start_x || exit 1
# Paced cores over the frames' own, at most.
ratio_budget=2
missed=0

rows=()
three() { sort -g | awk '{ v[NR] = $1 } END { printf "%s, %s, %s", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
spread() { sort -g | awk '{ v[NR] = $1 } END { printf "%s (%s to %s)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-11s %-10s %-6s %-5s %-24s %-24s %-26s %s\n' program size phase vsync cores "server cores" frames/s \
  "paced over frames' own: program, with server"
for prog in "$1" "$2"; do
  prog=$(realpath "$prog")
  name=$(basename "$prog")
  for size in 640x480 1920x1080; do
    for phase in title run; do
      # The run is paced only: its cores are shown, the ratio is the title's.
      frame_cpu= frame_cpu_x=
      # Unpaced first: its frame's processor time is what the paced run is set against.
      for vsync in 0 1; do
        # Unpaced runs only on the title: they show what pacing saves.
        [ "$vsync" = 0 ] && [ "$phase" = run ] && continue
        : >"$work/cores" && : >"$work/rates" && : >"$work/server"
        for _ in $(seq 1 "$reps"); do
          native_pace "$size" "$vsync" "$phase" 6 >/dev/null || continue
          echo "$cores" >>"$work/cores"
          echo "$rate" >>"$work/rates"
          echo "$server_cores" >>"$work/server"
        done
        [ -s "$work/rates" ] || { echo "$name $size $phase: no figure"; missed=1; continue; }
        c=$(median <"$work/cores") x=$(median <"$work/server") r=$(median <"$work/rates")
        verdict=- ratios=null
        if [ "$vsync" = 0 ]; then
          # One unpaced frame's processor time, in seconds: the program's, and with the server's.
          frame_cpu=$(awk -v c="$c" -v r="$r" 'BEGIN { printf "%.9f", (r > 0 ? c / r : 0) }')
          frame_cpu_x=$(awk -v c="$c" -v x="$x" -v r="$r" 'BEGIN { printf "%.9f", (r > 0 ? (c + x) / r : 0) }')
        else
          verdict=ok
          awk -v r="$r" -v hz="$hz" 'BEGIN { exit !(r >= hz * 0.95 && r <= hz * 1.05) }' ||
            { verdict="rate MISSED"; missed=1; }
          if [ -n "${frame_cpu:-}" ]; then
            read -r own with_x < <(awk -v c="$c" -v x="$x" -v hz="$hz" -v f="$frame_cpu" -v fx="$frame_cpu_x" \
              'BEGIN { printf "%.2f %.2f\n", (f > 0 ? c / (hz * f) : 99), (fx > 0 ? (c + x) / (hz * fx) : 99) }')
            ratios="[$own, $with_x]"
            if awk -v a="$own" -v b="$with_x" -v m="$ratio_budget" 'BEGIN { exit !(a <= m && b <= m) }'; then
              verdict="$verdict, $own / $with_x (at most $ratio_budget)"
            else
              verdict="$verdict, $own / $with_x MISSED (at most $ratio_budget)"; missed=1
            fi
          elif [ "$phase" = title ]; then
            verdict="$verdict, no unpaced frame"; missed=1
          fi
        fi
        printf '%-11s %-10s %-6s %-5s %-24s %-24s %-26s %s\n' "$name" "$size" "$phase" "$vsync" \
          "$(spread <"$work/cores")" "$(spread <"$work/server")" "$(spread <"$work/rates")" "$verdict"
        rows+=("{\"program\": \"$name\", \"size\": \"$size\", \"phase\": \"$phase\", \"vsync\": $vsync, \"cores\": [$(three <"$work/cores")], \"server_cores\": [$(three <"$work/server")], \"frames_per_second\": [$(three <"$work/rates")], \"display_hz\": ${hz:-0}, \"paced_over_frames_own\": $ratios, \"verdict\": \"$verdict\"}")
      done
    done
  done
done
if [ -n "${3:-}" ]; then
  {
    echo '{"figures": "median, min, max of each; paced_over_frames_own: [program alone, with the X server]", "rows": ['
    for i in "${!rows[@]}"; do
      [ "$i" -gt 0 ] && echo ','
      printf '  %s' "${rows[$i]}"
    done
    echo
    echo ']}'
  } >"$3"
fi
exit $missed
