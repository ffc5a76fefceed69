#!/usr/bin/env python3
"""Prints the figure tables of BENCHMARKS.md in Markdown from one run's
reports, so that the document is refreshed from a fresh `make bench`:

    bench/report_tables.py bench/report.json [bench/pace-report.json [bench/lag-report.json
                           [bench/web-report.json]]]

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

    print("#### Whole frames in an SDL window under Xvfb (ms of wall time; cores of the process; "
          "processor time of the process and of the X server's work for it, ms a frame)\n")
    for program, w in fig["whole_frames"].items():
        rows = []
        for size, e in w["sizes"].items():
            rows.append([size, "empty list", sp(e["floor"], 2, 1e-3), "", "",
                         f(e["floor_cpu_us"] / 1000 if e.get("floor_cpu_us") is not None else None, 2)])
            for k in FRAMES:
                c = e[k].get("cpu_with_server_us")
                rows.append(["", k, sp(e[k], 2, 1e-3), f(e[k]["over_floor"], 2), f(e[k]["cores"], 2),
                             f(c / 1000 if c is not None else None, 2)])
        print(f"{program}:\n")
        table(["window", "frame", "ms", "x empty", "cores", "processor with the server, ms"], rows)
    v = fig.get("koollglide_over_koollwgl")
    if v:
        print("#### koollglide over koollwgl (llvmpipe, default threads), whole frames\n")
        table(["window / frame", "processor with the X server (budget at most 0.35)", "wall time"],
              [[k, f(x["cpu_with_server"], 3), f(x["wall"], 3)] for k, x in v.items()])
    fl = fig.get("empty_frame_floor")
    if fl:
        print("#### koollglide's empty frame against the plain floor (us of wall time)\n")
        table(["window", "empty frame", "plain floor: fill, convert, put, wait", "ratio (at most 2)",
               "memcpy of the window's bytes"],
              [[k, sp(x["empty_frame"]), sp(x["plain_floor"]), f(x["empty_over_plain"], 3), sp(x["memcpy"], 2)]
               for k, x in fl.items()])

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
        three = lambda v: f"{v[0]} ({v[1]} to {v[2]})" if v else "-"
        table(["program", "window", "phase", "vsync", "cores", "X server cores", "frames/s",
               "paced over frames' own: program / with server", "verdict"],
              [[r["program"], r["size"], r["phase"], r["vsync"], three(r["cores"]), three(r.get("server_cores")),
                three(r["frames_per_second"]),
                " / ".join(str(x) for x in r["paced_over_frames_own"]) if r.get("paced_over_frames_own") else "-",
                r["verdict"] or "-"] for r in pace["rows"]])
    if len(sys.argv) > 3:
        web = json.load(open(sys.argv[4])) if len(sys.argv) > 4 else None
        lag_table(json.load(open(sys.argv[3])), web)
        if web:
            print("#### The web page\n")
            table(["figure", "value", "budget"],
                  [[x["name"], f"{x['value']:,.1f} {x['unit']}" +
                    (f" (min {x['spread']['min']:,.1f}, max {x['spread']['max']:,.1f})" if x.get("spread") else ""),
                    f"{x['budget']:,}"] for x in web["figures"]])


def lag_table(lag, web):
    frame = 1000 / 60
    print("#### Input lag, from the key to the hand-over of the first frame that shows it\n")
    rows = []
    for c in lag["cases"]:
        b = c.get("budget")
        p = c["proofs"]
        rows.append([c["program"], c["size"], c["vsync"], f"{c['measured']}/{c['presses']}",
                     f"{f(c['median_ms'])} / {f(c['p90_ms'])} / {f(c['max_ms'])}",
                     f"{f(c['median_ms'] / frame, 2)} / {f(c['p90_ms'] / frame, 2)} / {f(c['max_ms'] / frame, 2)}",
                     f(c["own_frame_ms"], 2),
                     f"{f(b['median_frames'], 2)} / {f(b['p90_frames'], 2)}" if b else "-",
                     f"{p['shown_in_that_frame_and_not_before']}/{sum(p.values())}" if c["vsync"] == 1 else "-"])
    if web:
        for c in web.get("input_lag", []):
            b, p = c["budget"], c["proof"]
            rows.append(["web page", c["size"], "rAF", str(c["keys"]),
                         f"{f(c['median_ms'])} / {f(c['p90_ms'])} / {f(c['max_ms'])}",
                         f"{f(c['median_ms'] / frame, 2)} / {f(c['p90_ms'] / frame, 2)} / {f(c['max_ms'] / frame, 2)}",
                         f(c["own_frame_ms"], 2), f"{f(b['median_frames'], 2)} / {f(b['p90_frames'], 2)}",
                         f"{p['shown_in_that_frame_and_not_before']}/{sum(p.values())}"])
    table(["program", "window", "vsync", "keys", "median / p90 / max, ms", "in frames of 60 Hz",
           "own frame, ms", "less own frame, frames (at most 0.6 / 1.0)", "proved"], rows)


if __name__ == "__main__":
    main()
