#!/usr/bin/env python3
"""The benchmark report: reads the Google Benchmark JSON of kooll-bench (and of
kooll-frame-bench's runs, when given), sets each figure beside its floor or its
peer and its budget, prints the tables and writes the report as JSON. Every
figure is the median of its repetitions with the spread (min to max) beside
it; every budget is judged on the median. Exits 1 when a budget is missed or a
benchmark failed. A .jsonl file among the frame runs is kooll-frame-bench-gdi's
(koollglide.exe's whole frames under Wine): a peer figure, no budget.

    bench_report.py RAW.json REPORT.json [FRAME-RAW.json | GDI-FRAMES.jsonl ...]
"""
import json
import os
import platform
import sys

FRAMES = ["title", "intro", "in_run", "flash", "title_flash"]
SIZES = ["640x480", "1920x1080"]
IN_RUN_FLUSH_AIM = 2.0            # flush time over its floor, in-run frame: an aim, not judged
# A floor with a wide margin on the slowest machine seen (430 there).
SIM_BUDGET = 100.0                # times faster than real time, at least
# koollglide's whole frame against koollwgl's on llvmpipe with its default
# threads, same scene and size, same run: processor time of the program's
# threads and of the X server's work for it, at most.
GLIDE_OVER_GL_CPU_BUDGET = 0.35
# koollglide's empty frame against the plainly written floor of the same work
# (fill, convert, put and wait), wall time, at most.
EMPTY_OVER_PLAIN_BUDGET = 2.0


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
    try:
        load = [round(x, 2) for x in os.getloadavg()]
    except OSError:
        load = None
    return {"cpu": model, "cores": os.cpu_count(), "memory_gib": memory_gib,
            "system": platform.platform(), "load_average": load}


def to_us(value, unit):
    return value * {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[unit]


COUNTERS = ("triangles", "texts", "texels", "fragments", "heap_blocks", "heap_budget", "heap_regrown",
            "sequence", "frames", "game_ms", "label", "server_cpu_us", "bytes")


def read_runs(raw, runs):
    """name -> {median, min, max, mean, cv, [cpu_median], counters}, in
    microseconds. Benchmarks timed on the wall clock (kooll-sim's child, the
    whole frames under X) are read by their real time, and for the whole frames
    the process's processor time beside it; the others by their thread's time."""
    for b in raw["benchmarks"]:
        full = b.get("run_name", b["name"])
        wall = full.endswith("/real_time")
        name = full.replace("/process_time", "").replace("/real_time", "")
        field = "real_time" if wall else "cpu_time"
        entry = runs.setdefault(name, {"counters": {}})
        if b.get("error_occurred"):
            entry["error"] = b.get("error_message", "error")
            continue
        kind = b.get("aggregate_name", "single") if b.get("run_type") == "aggregate" else "single"
        if kind == "stddev":
            continue
        if kind == "cv":
            entry["cv"] = round(b[field], 4)
            continue
        entry[kind] = to_us(b[field], b["time_unit"])
        if wall and "process_time" in full and kind in ("median", "single"):
            entry["cpu_median"] = to_us(b["cpu_time"], b["time_unit"])
        if kind in ("median", "single"):
            for key in COUNTERS:
                if key in b:
                    entry["counters"][key] = b[key]
    for entry in runs.values():
        if "single" in entry:
            for kind in ("median", "mean", "min", "max"):
                entry.setdefault(kind, entry["single"])
    return runs


def spread(runs, name):
    """{us, min_us, max_us} of a benchmark, or None."""
    e = runs.get(name)
    if not e or "error" in e or "median" not in e:
        return None
    return {"us": e["median"], "min_us": e.get("min"), "max_us": e.get("max")}


def med(s):
    return s["us"] if s else None


def ratio(a, b):
    return round(a / b, 3) if a is not None and b else None


class Budgets:
    """Every budget with its figure's median and spread, and whether it holds."""

    def __init__(self):
        self.items = []

    def at_most(self, what, s, limit, unit="us"):
        self._add(what, s, limit, unit, "at most", s is not None and s["us"] <= limit)

    def at_least(self, what, s, limit, unit):
        self._add(what, s, limit, unit, "at least", s is not None and s["us"] >= limit)

    def _add(self, what, s, limit, unit, sense, held):
        self.items.append({"budget": what, "median": s["us"] if s else None,
                           "min": s["min_us"] if s else None, "max": s["max_us"] if s else None,
                           "unit": unit, "limit": f"{sense} {limit}", "held": bool(held)})

    def missed(self):
        return [b for b in self.items if not b["held"]]


def figures(runs, budgets):
    out = {}
    compose = {}
    for f in FRAMES:
        s = spread(runs, "compose/" + f)
        floor = spread(runs, "compose_floor/" + f)
        c = runs.get("compose/" + f, {}).get("counters", {})
        compose[f] = {**(s or {}), "floor": floor, "over_floor": ratio(med(s), med(floor)),
                      "frames_in_turn": c.get("sequence"),
                      "triangles": c.get("triangles"), "texts": c.get("texts"), "texels": c.get("texels"),
                      "heap_blocks": c.get("heap_blocks"), "heap_budget": c.get("heap_budget")}
    out["compose"] = compose
    warp = {}
    for f in ("title", "in_run"):
        s, floor = spread(runs, "warp/" + f), spread(runs, "warp_copy/" + f)
        warp[f] = {**(s or {}), "floor": floor, "over_floor": ratio(med(s), med(floor)),
                   "warp_alone_us": round(med(s) - med(floor), 3) if s and floor else None}
    out["warp"] = warp
    t = runs.get("render_list_text", {}).get("counters", {})
    out["text"] = {"text": t.get("label"), "render_list_text": spread(runs, "render_list_text"),
                   "font_render_rgba": spread(runs, "font_render_rgba"), "texels": t.get("texels"),
                   "heap_blocks": t.get("heap_blocks")}
    for device, floor_name in (("gl_flush", "gl_floor"), ("glide_flush", "glide_floor")):
        floor = spread(runs, floor_name)
        per = {"floor": floor}
        for f in FRAMES:
            s = spread(runs, device + "/" + f)
            c = runs.get(device + "/" + f, {}).get("counters", {})
            fragments = c.get("fragments")
            # What each shaded pixel costs beyond the floor.
            per_fragment = (round((med(s) - med(floor)) * 1000.0 / fragments, 3)
                            if s and floor and fragments else None)
            per[f] = {**(s or {}), "over_floor": ratio(med(s), med(floor)), "heap_blocks": c.get("heap_blocks"),
                      "heap_budget": c.get("heap_budget"), "fragments": fragments,
                      "ns_per_fragment_over_floor": per_fragment}
        per["in_run_aim"] = IN_RUN_FLUSH_AIM
        out[device] = per
    peer = {"llvmpipe_floor": spread(runs, "gl_finish_floor"), "softglide_floor": spread(runs, "glide_floor")}
    for f in FRAMES:
        soft, llvm = spread(runs, "glide_flush/" + f), spread(runs, "gl_finish/" + f)
        peer[f] = {"softglide": soft, "llvmpipe": llvm, "softglide_over_llvmpipe": ratio(med(soft), med(llvm))}
        # At least as fast as its peer: the ratio of the medians at most 1.
        r = ratio(med(soft), med(llvm))
        budgets.at_most(f"softglide over llvmpipe, {f}", {"us": r, "min_us": None, "max_us": None} if r else None,
                        1.0, "ratio")
    out["softglide_vs_llvmpipe"] = peer
    sim = runs.get("kooll_sim_course", {})
    s = spread(runs, "kooll_sim_course")
    frames = sim.get("counters", {}).get("frames")
    game_ms = sim.get("counters", {}).get("game_ms")
    speed = None
    if s and game_ms:
        # Times real time: the fastest run is the highest figure.
        speed = {"us": round(game_ms * 1000.0 / s["us"], 1), "min_us": round(game_ms * 1000.0 / s["max_us"], 1),
                 "max_us": round(game_ms * 1000.0 / s["min_us"], 1)}
    out["kooll_sim"] = {"wall_ms": round(s["us"] / 1000.0, 2) if s else None,
                        "wall_ms_min": round(s["min_us"] / 1000.0, 2) if s else None,
                        "wall_ms_max": round(s["max_us"] / 1000.0, 2) if s else None,
                        "frames": frames, "game_ms": game_ms,
                        "frames_per_second": round(frames * 1e6 / s["us"]) if s and frames else None,
                        "times_real_time": speed, "budget_times_real_time": SIM_BUDGET}
    budgets.at_least("kooll-sim, times real time", speed, SIM_BUDGET, "x")
    out["replay"] = replay_figures(runs, budgets)
    out["whole_frames"] = whole_frames(runs, budgets)
    out["koollglide_over_koollwgl"] = out["whole_frames"].pop("koollglide_over_koollwgl")
    out["empty_frame_floor"] = out["whole_frames"].pop("empty_frame_floor")
    return out


# A recording may add at most this share to the game's own work of a frame.
REPLAY_RECORD_BUDGET = 1.05


def replay_figures(runs, budgets):
    """The whole course at 144 fps, plain, recorded and played back: each
    frame's time, and the recording's extra time per frame over the plain."""
    plain, rec, play = (spread(runs, "replay/course_" + k) for k in ("plain", "recording", "playback"))
    frames = runs.get("replay/course_plain", {}).get("counters", {}).get("frames")
    per_frame = lambda s: round(s["us"] / frames, 3) if s and frames else None
    out = {"frames": frames, "plain_us_per_frame": per_frame(plain), "recording_us_per_frame": per_frame(rec),
           "playback_us_per_frame": per_frame(play),
           "bytes": runs.get("replay/course_recording", {}).get("counters", {}).get("bytes"),
           "recording_over_plain": ratio(med(rec), med(plain)), "budget": REPLAY_RECORD_BUDGET}
    if plain and rec and frames:
        out["recording_extra_us_per_frame"] = round((rec["us"] - plain["us"]) / frames, 3)
    r = out["recording_over_plain"]
    budgets.at_most("recording over a plain frame", {"us": r, "min_us": None, "max_us": None} if r else None,
                    REPLAY_RECORD_BUDGET, "ratio")
    return out


def whole_frames(runs, budgets):
    """The frames of kooll-frame-bench: per program and window size, the floor
    (an empty list) and each frame, wall time with its spread, and the cores
    (the process's processor time over the wall time)."""
    programs = {"koollglide": "glide_frame"}
    for name in sorted(runs):
        head = name.split("/")[0]
        if head.startswith("gl_frame") and not head.endswith("_floor"):
            programs["koollwgl, llvmpipe " + ("default threads" if head == "gl_frame" else
                                              head[len("gl_frame_threads"):] + " thread(s)")] = head
    out = {}
    for program, head in programs.items():
        if not any(n.startswith(head + "/") for n in runs):
            continue
        per = {}
        for size in SIZES:
            floor = spread(runs, f"{head}_floor/{size}")
            entry = {"floor": floor, "floor_cpu_us": cpu_with_server(runs, f"{head}_floor/{size}")}
            for f in FRAMES:
                name = f"{head}/{size}/{f}"
                s = spread(runs, name)
                cpu = runs.get(name, {}).get("cpu_median")
                server = runs.get(name, {}).get("counters", {}).get("server_cpu_us")
                entry[f] = {**(s or {}), "over_floor": ratio(med(s), med(floor)),
                            "cores": round(cpu / s["us"], 2) if s and cpu else None,
                            "cpu_us": cpu, "server_cpu_us": server,
                            "cpu_with_server_us": cpu_with_server(runs, name)}
            per[size] = entry
        out[program] = {"benchmark": head, "sizes": per}
    # koollglide against koollwgl (llvmpipe's default threads), frame by frame.
    versus = {}
    for size in SIZES:
        for f in FRAMES:
            glide, gl = f"glide_frame/{size}/{f}", f"gl_frame/{size}/{f}"
            c = ratio(cpu_with_server(runs, glide), cpu_with_server(runs, gl))
            w = ratio(med(spread(runs, glide)), med(spread(runs, gl)))
            versus[f"{size}/{f}"] = {"cpu_with_server": c, "wall": w}
            budgets.at_most(f"koollglide over koollwgl, processor, {size}, {f}",
                            {"us": c, "min_us": None, "max_us": None} if c is not None else None,
                            GLIDE_OVER_GL_CPU_BUDGET, "ratio")
    out["koollglide_over_koollwgl"] = versus
    # koollglide's empty frame against the plain floor, the memory's pace beside.
    floors = {}
    for size in SIZES:
        empty, plain = spread(runs, f"glide_frame_floor/{size}"), spread(runs, f"plain_floor/{size}")
        copy = spread(runs, f"memcpy_floor/{size}")
        r = ratio(med(empty), med(plain))
        floors[size] = {"empty_frame": empty, "plain_floor": plain, "memcpy": copy, "empty_over_plain": r,
                        "plain_cpu_with_server_us": cpu_with_server(runs, f"plain_floor/{size}"),
                        "empty_cpu_with_server_us": cpu_with_server(runs, f"glide_frame_floor/{size}")}
        budgets.at_most(f"koollglide empty frame over the plain floor, {size}",
                        {"us": r, "min_us": None, "max_us": None} if r is not None else None,
                        EMPTY_OVER_PLAIN_BUDGET, "ratio")
    out["empty_frame_floor"] = floors
    return out


def cpu_with_server(runs, name):
    """A whole frame's processor time: the process's threads and the X server's work for it, us."""
    e = runs.get(name, {})
    cpu, server = e.get("cpu_median"), e.get("counters", {}).get("server_cpu_us")
    return round(cpu + server, 2) if cpu is not None and server is not None else None


def read_gdi(path, gdi):
    """kooll-frame-bench-gdi's JSON lines, one a figure: name -> figure."""
    with open(path) as f:
        for line in f:
            if line.strip():
                b = json.loads(line)
                gdi[b["benchmark"]] = b
    return gdi


def gdi_frames(gdi):
    """koollglide.exe's whole frames under Wine through the GDI presenter: per
    window size the floor (an empty list) and each frame, wall time per frame
    with its spread over the repetitions, and the cores of the process. Not
    the player's Windows, so no budget."""
    if not gdi:
        return None

    def figure(name):
        b = gdi.get(name)
        return {"us": b["us"], "min_us": b["min_us"], "max_us": b["max_us"]} if b else None

    per = {}
    for size in SIZES:
        floor = figure(f"glide_gdi_frame_floor/{size}")
        entry = {"floor": floor}
        for f in FRAMES:
            name = f"glide_gdi_frame/{size}/{f}"
            s = figure(name)
            entry[f] = {**(s or {}), "over_floor": ratio(med(s), med(floor)),
                        "cores": gdi[name].get("cores") if s else None}
        per[size] = entry
    any_figure = next(iter(gdi.values()))
    return {"program": "kooll-frame-bench-gdi.exe", "frames_per_repetition": any_figure.get("frames"),
            "repetitions": any_figure.get("repetitions"), "sizes": per,
            "samples_us": {name: b.get("samples_us") for name, b in sorted(gdi.items())}}


def fmt(value, digits=1):
    return "-" if value is None else f"{value:.{digits}f}"


def sp(s, digits=1):
    """A figure as 'median (min to max)'; '-' for one that was not measured."""
    if not s or s.get("us") is None:
        return "-"
    return f"{fmt(s['us'], digits)} ({fmt(s.get('min_us'), digits)} to {fmt(s.get('max_us'), digits)})"


def print_table(fig, budgets, repetitions):
    print(f"\nKooll benchmark figures: median of {repetitions} repetitions (min to max), us unless marked")
    print("\nComposition of one frame, the kind's frames of the session in turn, against writing their records")
    print(f"  {'frame':12} {'us':>24} {'floor us':>22} {'x floor':>8} {'frames':>6} {'tris':>5} {'texels':>7} {'heap':>5}")
    for f in FRAMES:
        c = fig["compose"][f]
        print(f"  {f:12} {sp(c):>24} {sp(c['floor'], 2):>22} {fmt(c['over_floor'], 2):>8} "
              f"{int(c['frames_in_turn'] or 0):6d} {int(c['triangles'] or 0):5d} {int(c['texels'] or 0):7d} "
              f"{int(c['heap_blocks'] or 0):2d}/{int(c['heap_budget'] or 0):<2d}")
    for f in ("title", "in_run"):
        w = fig["warp"][f]
        print(f"  the hit warp, {f}: {sp(w)} with its copy, floor (the copy alone) {sp(w['floor'], 2)}: "
              f"the warp {fmt(w['warp_alone_us'], 2)} us")
    t = fig["text"]
    print(f"\nText \"{t['text']}\": render_list_text {sp(t['render_list_text'], 2)} us, "
          f"font_render_rgba {sp(t['font_render_rgba'], 2)} us, heap blocks {int(t['heap_blocks'] or 0)}")
    for device, title in (("gl_flush", "OpenGL flush on OSMesa, llvmpipe on one thread (LP_NUM_THREADS=0); "
                                       "floor: clear and read"),
                          ("glide_flush", "Glide flush on softglide's off-screen device, no 60 Hz wait; "
                                          "floor: the flush of an empty list (clear, atlas, swap)")):
        d = fig[device]
        print(f"\n{title}: floor {sp(d['floor'])} us")
        for f in FRAMES:
            e = d[f]
            print(f"  {f:12} {sp(e):>26} us {fmt(e['over_floor'], 2):>6} x floor   heap "
                  f"{int(e['heap_blocks'] or 0)}/{int(e['heap_budget'] or 0)}   "
                  f"{int(e['fragments'] or 0):7d} pixels shaded, {fmt(e['ns_per_fragment_over_floor'], 2)} ns each")
        print(f"  in-run frame over its floor: {fmt(d['in_run']['over_floor'], 2)} "
              f"(aim below {IN_RUN_FLUSH_AIM}, not judged: see BENCHMARKS.md)")
    p = fig["softglide_vs_llvmpipe"]
    print("\nsoftglide against llvmpipe (one thread, drawn and finished, no read-back)")
    for f in FRAMES:
        e = p[f]
        print(f"  {f:12} softglide {sp(e['softglide']):>24}  llvmpipe {sp(e['llvmpipe']):>26}  "
              f"ratio {fmt(e['softglide_over_llvmpipe'], 3)}")
    s = fig["kooll_sim"]
    if s["wall_ms"]:
        print(f"\nkooll-sim --fps 60 --autopilot, the whole course: {s['frames']:.0f} frames of {s['game_ms']:.0f} ms "
              f"in {fmt(s['wall_ms'])} ms ({fmt(s['wall_ms_min'])} to {fmt(s['wall_ms_max'])}): "
              f"{s['frames_per_second']} frames/s, {sp(s['times_real_time'])} x real time")
    r = fig["replay"]
    if r["plain_us_per_frame"]:
        print(f"\nReplays, the whole course at 144 fps ({r['frames']:.0f} frames, {r['bytes']:.0f} bytes recorded): "
              f"{r['plain_us_per_frame']} us a frame plain, {r['recording_us_per_frame']} recorded "
              f"({r.get('recording_extra_us_per_frame')} us more, ratio {fmt(r['recording_over_plain'], 3)}), "
              f"{r['playback_us_per_frame']} played back")
    for program, w in fig["whole_frames"].items():
        print(f"\nWhole frames of {program} in an SDL window under Xvfb (compose, flush, present; unpaced): "
              f"wall us, cores")
        for size, entry in w["sizes"].items():
            print(f"  {size:10} empty list {sp(entry['floor'])}")
            for f in FRAMES:
                e = entry[f]
                print(f"  {'':10} {f:12} {sp(e):>28} {fmt(e['over_floor'], 2):>6} x floor  {fmt(e['cores'], 2)} cores"
                      f"  {fmt(e['cpu_with_server_us'])} us of processor with the X server's")
    print("\nkoollglide over koollwgl (llvmpipe, default threads), whole frames: processor time with the X "
          "server's (budgeted), wall time beside")
    for key, v in fig["koollglide_over_koollwgl"].items():
        print(f"  {key:24} {fmt(v['cpu_with_server'], 3):>7}  wall {fmt(v['wall'], 3)}")
    print("\nkoollglide's empty frame against the plain floor (fill 565, convert at the window's size, put, wait), "
          "wall us; a plain memcpy of the window's bytes beside")
    for size, v in fig["empty_frame_floor"].items():
        print(f"  {size:10} empty frame {sp(v['empty_frame'])}  plain floor {sp(v['plain_floor'])}  "
              f"ratio {fmt(v['empty_over_plain'], 3)}  memcpy {sp(v['memcpy'], 2)}")
    g = fig.get("koollglide_exe_wine_gdi")
    if g:
        print(f"\nkoollglide.exe under Wine (GDI): whole frames in a Win32 window through glide2x.dll's presenter "
              f"(compose, flush, present; unpaced), {g['frames_per_repetition']} frames a repetition: "
              f"wall us per frame, cores; a peer figure, no budget")
        for size, entry in g["sizes"].items():
            print(f"  {size:10} empty list {sp(entry['floor'])}")
            for f in FRAMES:
                e = entry[f]
                print(f"  {'':10} {f:12} {sp(e if 'us' in e else None):>28} {fmt(e['over_floor'], 2):>6} x floor  "
                      f"{fmt(e['cores'], 2)} cores")
    print("\nBudgets, judged on the median")
    for b in budgets.items:
        spread_text = f" ({fmt(b['min'])} to {fmt(b['max'])})" if b["min"] is not None else ""
        print(f"  {b['budget']:60} {fmt(b['median'], 3 if b['unit'] == 'ratio' else 1):>9}{spread_text:24} "
              f"{b['unit']:5} {b['limit']:14} {'ok' if b['held'] else 'MISSED'}")


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    runs = {}
    gdi = {}
    raws = [sys.argv[1]] + [p for p in sys.argv[3:] if not p.endswith(".jsonl")]
    for path in sys.argv[3:]:
        if path.endswith(".jsonl"):
            read_gdi(path, gdi)
    contexts = []
    repetitions = 0
    for path in raws:
        with open(path) as f:
            raw = json.load(f)
        read_runs(raw, runs)
        contexts.append(raw.get("context", {}))
        repetitions = max([repetitions] + [b.get("repetitions", 1) for b in raw.get("benchmarks", [])])
    budgets = Budgets()
    fig = figures(runs, budgets)
    fig["koollglide_exe_wine_gdi"] = gdi_frames(gdi)
    errors = {name: e["error"] for name, e in runs.items() if "error" in e}
    report = {
        "machine": machine(),
        "command": "make bench",
        "settings": {"picture": "640x480 (whole frames: the window sizes)", "statistic": "median",
                     "repetitions": repetitions, "kooll-bench": {"LP_NUM_THREADS": "0", "SOFTGLIDE_NO_VSYNC": "1"}},
        "context": contexts[0],
        "figures": fig,
        "budgets": budgets.items,
        "errors": errors,
        "benchmarks": {name: {k: v for k, v in e.items()} for name, e in sorted(runs.items())},
    }
    with open(sys.argv[2], "w") as f:
        json.dump(report, f, indent=2, sort_keys=False)
        f.write("\n")
    print_table(fig, budgets, repetitions)
    for name, error in errors.items():
        print(f"error in {name}: {error}")
    missed = budgets.missed()
    if missed:
        print(f"\n{len(missed)} budget(s) MISSED: " + "; ".join(b["budget"] for b in missed))
    print(f"\nreport: {sys.argv[2]}")
    return 1 if errors or missed else 0


if __name__ == "__main__":
    sys.exit(main())
