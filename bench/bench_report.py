#!/usr/bin/env python3
"""The benchmark report: reads kooll-bench's Google Benchmark JSON, sets each
figure beside its floor or its peer and its budget, prints the table and
writes the report as JSON.

    bench_report.py RAW.json REPORT.json
"""
import json
import os
import platform
import sys

FRAMES = ["title", "intro", "in_run", "flash", "title_flash"]
IN_RUN_FLUSH_AIM = 2.0            # flush time over its floor, in-run frame
SIM_BUDGET = 1000.0               # times faster than real time


def machine():
    model = platform.processor() or "unknown"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    memory_gib = None
    try:
        with open("/proc/meminfo") as f:
            for line in f:
                if line.startswith("MemTotal:"):
                    memory_gib = round(int(line.split()[1]) / (1024 * 1024), 1)
    except OSError:
        pass
    return {"cpu": model, "cores": os.cpu_count(), "memory_gib": memory_gib,
            "system": platform.platform()}


def to_us(value, unit):
    return value * {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[unit]


def read_runs(raw):
    """name -> {statistic: microseconds, counters...}. With repetitions the
    aggregates are read (median, mean, min, cv); a single run stands for all."""
    runs = {}
    for b in raw["benchmarks"]:
        name = b.get("run_name", b["name"]).replace("/real_time", "")
        # In-process benchmarks are timed on their own thread's clock; the
        # kooll-sim run happens in a child, so its wall time is the one.
        field = "real_time" if b.get("run_name", b["name"]).endswith("/real_time") else "cpu_time"
        entry = runs.setdefault(name, {"counters": {}})
        if b.get("error_occurred"):
            entry["error"] = b.get("error_message", "error")
            continue
        kind = b.get("aggregate_name", "single") if b.get("run_type") == "aggregate" else "single"
        if kind == "cv":
            entry["cv"] = b[field]
            continue
        if kind == "stddev":
            continue
        entry[kind] = to_us(b[field], b["time_unit"])
        if kind in ("median", "single"):
            for key, value in b.items():
                if key in ("triangles", "texts", "texels", "fragments", "heap_blocks", "heap_budget", "heap_regrown",
                           "frames", "game_ms", "label"):
                    entry["counters"][key] = value
    for entry in runs.values():
        if "single" in entry:
            for kind in ("median", "mean", "min"):
                entry.setdefault(kind, entry["single"])
    return runs


def us(runs, name, statistic):
    entry = runs.get(name)
    if not entry or "error" in entry or statistic not in entry:
        return None
    return entry[statistic]


def ratio(a, b):
    return round(a / b, 3) if a is not None and b else None


def figures(runs, statistic):
    out = {}
    compose = {}
    for f in FRAMES:
        t = us(runs, "compose/" + f, statistic)
        floor = us(runs, "compose_floor/" + f, statistic)
        c = runs.get("compose/" + f, {}).get("counters", {})
        compose[f] = {"us": t, "min_us": us(runs, "compose/" + f, "min"), "floor_us": floor,
                      "over_floor": ratio(t, floor),
                      "triangles": c.get("triangles"), "texts": c.get("texts"), "texels": c.get("texels"),
                      "heap_blocks": c.get("heap_blocks"), "heap_budget": c.get("heap_budget")}
    out["compose"] = compose
    out["warp"] = {f: {"us": us(runs, "warp/" + f, statistic), "min_us": us(runs, "warp/" + f, "min")}
                   for f in ("title", "in_run")}
    out["text"] = {
        "text": runs.get("render_list_text", {}).get("counters", {}).get("label"),
        "render_list_text_us": us(runs, "render_list_text", statistic),
        "font_render_rgba_us": us(runs, "font_render_rgba", statistic),
        "texels": runs.get("render_list_text", {}).get("counters", {}).get("texels"),
        "heap_blocks": runs.get("render_list_text", {}).get("counters", {}).get("heap_blocks"),
    }
    for device, floor_name in (("gl_flush", "gl_floor"), ("glide_flush", "glide_floor")):
        floor = us(runs, floor_name, statistic)
        per = {"floor_us": floor}
        for f in FRAMES:
            t = us(runs, device + "/" + f, statistic)
            c = runs.get(device + "/" + f, {}).get("counters", {})
            fragments = c.get("fragments")
            # What each shaded pixel costs beyond the bare clear.
            per_fragment = (round((t - floor) * 1000.0 / fragments, 3)
                            if t is not None and floor is not None and fragments else None)
            per[f] = {"us": t, "over_floor": ratio(t, floor), "heap_blocks": c.get("heap_blocks"),
                      "heap_budget": c.get("heap_budget"), "fragments": fragments,
                      "ns_per_fragment_over_floor": per_fragment}
        per["in_run_aim"] = IN_RUN_FLUSH_AIM
        per["in_run_within_aim"] = (per["in_run"]["over_floor"] or 1e9) < IN_RUN_FLUSH_AIM
        out[device] = per
    peer = {"llvmpipe_floor_us": us(runs, "gl_finish_floor", statistic),
            "softglide_floor_us": us(runs, "glide_floor", statistic)}
    for f in FRAMES:
        soft = us(runs, "glide_flush/" + f, statistic)
        llvm = us(runs, "gl_finish/" + f, statistic)
        peer[f] = {"softglide_us": soft, "llvmpipe_us": llvm, "softglide_over_llvmpipe": ratio(soft, llvm),
                   "at_least_as_fast": soft is not None and llvm is not None and soft <= llvm}
    out["softglide_vs_llvmpipe"] = peer
    sim = runs.get("kooll_sim_course", {})
    wall = us(runs, "kooll_sim_course", statistic)
    frames = sim.get("counters", {}).get("frames")
    game_ms = sim.get("counters", {}).get("game_ms")
    speed = round(game_ms * 1000.0 / wall, 1) if wall and game_ms else None
    fastest = us(runs, "kooll_sim_course", "min")
    best = round(game_ms * 1000.0 / fastest, 1) if fastest and game_ms else None
    out["kooll_sim"] = {"wall_ms": round(wall / 1000.0, 2) if wall else None, "frames": frames,
                        "game_ms": game_ms,
                        "frames_per_second": round(frames * 1e6 / wall) if wall and frames else None,
                        "times_real_time": speed, "times_real_time_fastest_run": best,
                        "budget_times_real_time": SIM_BUDGET,
                        "within_budget": best is not None and best >= SIM_BUDGET}
    return out


def fmt(value, digits=1):
    return "-" if value is None else f"{value:.{digits}f}"


def print_table(fig, statistic):
    print(f"\nKooll benchmark figures ({statistic} of the repetitions, one core; budgets judged on the fastest)")
    # The plain formulas compose a frame in well under 1% of a 60 Hz frame: no
    # budget of its own; what a player pays is the whole frame.
    print("\nComposition of one frame, against writing its triangles and texels")
    print(f"  {'frame':12} {'us':>8} {'min us':>7} {'floor us':>9} {'x floor':>8} {'tris':>5} {'texels':>7} {'heap':>5}")
    for f in FRAMES:
        c = fig["compose"][f]
        print(f"  {f:12} {fmt(c['us']):>8} {fmt(c['min_us']):>7} {fmt(c['floor_us']):>9} {fmt(c['over_floor'], 2):>8} "
              f"{int(c['triangles'] or 0):5d} {int(c['texels'] or 0):7d} "
              f"{int(c['heap_blocks'] or 0):2d}/{int(c['heap_budget'] or 0):<2d}")
    w = fig["warp"]
    print(f"  of which the hit warp alone: title {fmt(w['title']['us'])} us, in-run {fmt(w['in_run']['us'])} us")
    t = fig["text"]
    print(f"\nText \"{t['text']}\": render_list_text {fmt(t['render_list_text_us'], 2)} us, "
          f"font_render_rgba {fmt(t['font_render_rgba_us'], 2)} us, heap blocks {int(t['heap_blocks'] or 0)}")
    for device, title in (("gl_flush", "OpenGL flush on OSMesa, llvmpipe on one thread (LP_NUM_THREADS=0); floor: clear and read"),
                          ("glide_flush", "Glide flush on softglide's off-screen device, no 60 Hz wait; floor: clear and swap")):
        d = fig[device]
        print(f"\n{title}: floor {fmt(d['floor_us'])} us")
        for f in FRAMES:
            e = d[f]
            print(f"  {f:12} {fmt(e['us']):>8} us {fmt(e['over_floor'], 2):>7} x floor   heap "
                  f"{int(e['heap_blocks'] or 0)}/{int(e['heap_budget'] or 0)}   "
                  f"{int(e['fragments'] or 0):7d} pixels shaded, {fmt(e['ns_per_fragment_over_floor'], 2)} ns each")
        print(f"  in-run frame over its floor: {fmt(d['in_run']['over_floor'], 2)} (aim below {IN_RUN_FLUSH_AIM})")
    p = fig["softglide_vs_llvmpipe"]
    print("\nsoftglide against llvmpipe (one thread, drawn and finished, no read-back)")
    for f in FRAMES:
        e = p[f]
        print(f"  {f:12} softglide {fmt(e['softglide_us']):>8} us  llvmpipe {fmt(e['llvmpipe_us']):>8} us  "
              f"ratio {fmt(e['softglide_over_llvmpipe'], 3)}  {'ok' if e['at_least_as_fast'] else 'SLOWER'}")
    s = fig["kooll_sim"]
    print(f"\nkooll-sim --fps 60 --autopilot, the whole course: {s['frames']:.0f} frames of {s['game_ms']:.0f} ms "
          f"in {fmt(s['wall_ms'])} ms: {s['frames_per_second']} frames/s, {fmt(s['times_real_time'])}x real time "
          f"(fastest run {fmt(s['times_real_time_fastest_run'])}x) "
          f"(budget {SIM_BUDGET:.0f}x) {'ok' if s['within_budget'] else 'UNDER'}"
          if s["wall_ms"] else "\nkooll-sim: no figure")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1]) as f:
        raw = json.load(f)
    runs = read_runs(raw)
    statistic = "median"
    fig = figures(runs, statistic)
    errors = {name: e["error"] for name, e in runs.items() if "error" in e}
    report = {
        "machine": machine(),
        "command": "make bench",
        "settings": {"picture": "640x480", "statistic": statistic,
                     "repetitions": max([b.get("repetitions", 1) for b in raw.get("benchmarks", [])] or [0]),
                     "LP_NUM_THREADS": "0", "SOFTGLIDE_NO_VSYNC": "1"},
        "context": raw.get("context", {}),
        "figures": fig,
        "errors": errors,
        "benchmarks": {name: {k: v for k, v in e.items()} for name, e in sorted(runs.items())},
    }
    with open(sys.argv[2], "w") as f:
        json.dump(report, f, indent=2, sort_keys=False)
        f.write("\n")
    print_table(fig, statistic)
    for name, error in errors.items():
        print(f"error in {name}: {error}")
    print(f"\nreport: {sys.argv[2]}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
