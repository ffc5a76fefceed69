#!/usr/bin/env python3
"""Prints the figure tables of BENCHMARKS.md in Markdown from one run's
reports, so that the document is refreshed from a fresh `make bench`:

    bench/report_tables.py bench/report.json [bench/pace-report.json]

Each figure is the median of its repetitions with the spread (min to max).
"""
import json
import sys

FRAMES = ["title", "intro", "in_run", "flash", "title_flash"]


def f(value, digits=1):
    return "-" if value is None else f"{value:,.{digits}f}"


def sp(s, digits=1, scale=1.0):
    if not s or s.get("us") is None:
        return "-"
    lo, hi = s.get("min_us"), s.get("max_us")
    text = f(s["us"] * scale, digits)
    if lo is not None and hi is not None:
        text += f" ({f(lo * scale, digits)} to {f(hi * scale, digits)})"
    return text


def table(head, rows):
    print("| " + " | ".join(head) + " |")
    print("|" + "|".join("---" for _ in head) + "|")
    for r in rows:
        print("| " + " | ".join(str(c) for c in r) + " |")
    print()


def main():
    report = json.load(open(sys.argv[1]))
    fig = report["figures"]
    m = report["machine"]
    print(f"Machine: {m['cpu']}, {m['cores']} cores, {m['memory_gib']} GiB; {m['system']}; "
          f"load average at the report {m.get('load_average')}; "
          f"{report['settings']['repetitions']} repetitions.\n")

    print("#### Budgets (judged on the median)\n")
    table(["budget", "median (min to max)", "unit", "budget", "verdict"],
          [[b["budget"], f(b["median"], 3 if b["unit"] == "ratio" else 1) +
            (f" ({f(b['min'])} to {f(b['max'])})" if b["min"] is not None else ""),
            b["unit"], b["limit"], "ok" if b["held"] else "**missed**"] for b in report["budgets"]])

    print("#### Composition (us), the kind's frames in turn, against writing their records\n")
    table(["frame", "frames in turn", "compose", "floor", "x floor"],
          [[k, int(c["frames_in_turn"] or 0), sp(c), sp(c["floor"], 2), f(c["over_floor"], 2)]
           for k, c in fig["compose"].items()])
    table(["warp of", "copy + warp", "floor: the copy", "the warp alone"],
          [[k, sp(w), sp(w["floor"], 2), f(w["warp_alone_us"], 2)] for k, w in fig["warp"].items()])
    t = fig["text"]
    print(f"Text \"{t['text']}\": render_list_text {sp(t['render_list_text'], 2)} us, "
          f"font_render_rgba {sp(t['font_render_rgba'], 2)} us.\n")

    print("#### Flushes against their floors (us)\n")
    gl, gd = fig["gl_flush"], fig["glide_flush"]
    rows = [["floor", sp(gl["floor"]), "", "", sp(gd["floor"]), "", ""]]
    for k in FRAMES:
        rows.append([k, sp(gl[k]), f(gl[k]["over_floor"], 2), f(gl[k]["ns_per_fragment_over_floor"], 2),
                     sp(gd[k]), f(gd[k]["over_floor"], 2), f(gd[k]["ns_per_fragment_over_floor"], 2)])
    table(["frame", "OpenGL flush + read", "x floor", "ns/pixel over floor",
           "Glide flush + swap", "x floor", "ns/pixel over floor"], rows)

    print("#### softglide against llvmpipe, one thread each, drawn and finished (us)\n")
    p = fig["softglide_vs_llvmpipe"]
    table(["frame", "softglide", "llvmpipe", "ratio of medians"],
          [[k, sp(p[k]["softglide"]), sp(p[k]["llvmpipe"]), f(p[k]["softglide_over_llvmpipe"], 3)] for k in FRAMES])

    s = fig["kooll_sim"]
    print(f"#### kooll-sim over the whole course\n\n{int(s['frames'] or 0):,} frames of "
          f"{int(s['game_ms'] or 0):,} ms of game time in {f(s['wall_ms'])} ms "
          f"({f(s['wall_ms_min'])} to {f(s['wall_ms_max'])}): {sp(s['times_real_time'])} times real time, "
          f"{s['frames_per_second']:,} frames/s.\n")

    print("#### Whole frames in an SDL window under Xvfb (ms of wall time; cores of the process)\n")
    for program, w in fig["whole_frames"].items():
        rows = []
        for size, e in w["sizes"].items():
            rows.append([size, "empty list", sp(e["floor"], 2, 1e-3), "", ""])
            for k in FRAMES:
                rows.append(["", k, sp(e[k], 2, 1e-3), f(e[k]["over_floor"], 2), f(e[k]["cores"], 2)])
        print(f"{program}:\n")
        table(["window", "frame", "ms", "x empty", "cores"], rows)

    g = fig.get("koollglide_exe_wine_gdi")
    if g:
        print(f"#### koollglide.exe under Wine (GDI), {g['frames_per_repetition']} frames a repetition "
              f"(ms of wall time per frame; cores of the process; a peer figure, no budget)\n")
        rows = []
        for size, e in g["sizes"].items():
            rows.append([size, "empty list", sp(e["floor"], 2, 1e-3), "", ""])
            for k in FRAMES:
                rows.append(["", k, sp(e[k], 2, 1e-3), f(e[k]["over_floor"], 2), f(e[k]["cores"], 2)])
        table(["window", "frame", "ms", "x empty", "cores"], rows)

    if len(sys.argv) > 2:
        pace = json.load(open(sys.argv[2]))
        print("#### The programs under Xvfb, paced (vsync 1) and unpaced (vsync 0)\n")
        table(["program", "window", "phase", "vsync", "cores", "frames/s", "verdict"],
              [[r["program"], r["size"], r["phase"], r["vsync"],
                f"{r['cores'][0]} ({r['cores'][1]} to {r['cores'][2]})",
                f"{r['frames_per_second'][0]} ({r['frames_per_second'][1]} to {r['frames_per_second'][2]})",
                r["verdict"] or "-"] for r in pace["rows"]])


if __name__ == "__main__":
    main()
