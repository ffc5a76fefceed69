#!/usr/bin/env python3
"""Every budget of two `make bench` runs side by side, in Markdown: the suite's
and the whole frames' (bench-report.json), the paced cores against the
frames' own (bench-pace-report.json), the input lag (bench-lag-report.json)
and the web page's (bench-web-report.json), each run's folder holding its
reports (build/native after a run).

    bench/compare_runs.py RUN1-DIR RUN2-DIR
"""
import json
import os
import sys


def load(directory, name):
    try:
        with open(os.path.join(directory, name)) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def budgets(directory):
    """(name, limit) -> 'figure verdict' of every budget in one run's reports."""
    out = {}
    r = load(directory, "bench-report.json")
    if r:
        for b in r["budgets"]:
            v = b["median"]
            text = "-" if v is None else (f"{v:.3f}" if b["unit"] == "ratio" else f"{v:,.1f}")
            out[(b["budget"], f"{b['limit']} {b['unit']}")] = f"{text} {'ok' if b['held'] else '**missed**'}"
    p = load(directory, "bench-pace-report.json")
    if p:
        for row in p["rows"]:
            if row["vsync"] != 1:
                continue
            rate = row["frames_per_second"][0]
            hz = row["display_hz"] or 60
            ok = abs(rate - hz) <= 0.05 * hz
            out[(f"{row['program']} {row['size']} {row['phase']}, paced frames a second", "within 5% of 60")] = \
                f"{rate} {'ok' if ok else '**missed**'}"
            ratio = row.get("paced_over_frames_own")
            if ratio:
                ok = ratio[0] <= 2 and ratio[1] <= 2
                out[(f"{row['program']} {row['size']} {row['phase']}, paced cores over frames' own "
                     "(program / with X server)", "at most 2")] = f"{ratio[0]} / {ratio[1]} {'ok' if ok else '**missed**'}"
    lag = load(directory, "bench-lag-report.json")
    if lag:
        for c in lag["cases"]:
            b = c.get("budget")
            if c["vsync"] != 1 or not b:
                continue
            ok = b["median_frames"] <= 0.6 and b["p90_frames"] <= 1.0
            out[(f"{c['program']} {c['size']} input lag less own frame, median / p90",
                 "at most 0.6 / 1.0 frames")] = f"{b['median_frames']:.2f} / {b['p90_frames']:.2f} {'ok' if ok else '**missed**'}"
    w = load(directory, "bench-web-report.json")
    if w:
        for fig in w["figures"]:
            # A budget taken from the run itself (the JS heap's) is shown with the figure.
            out[(f"web: {fig['name']}", f"at most the budget, {fig['unit']}")] = \
                f"{fig['value']:,.0f} of {fig['budget']:,} {'ok' if fig['ok'] else '**missed**'}"
        for c in w.get("input_lag", []):
            b = c["budget"]
            ok = b["median_frames"] <= 0.6 and b["p90_frames"] <= 1.0
            out[(f"web page {c['size']} input lag less own frame, median / p90", "at most 0.6 / 1.0 frames")] = \
                f"{b['median_frames']:.2f} / {b['p90_frames']:.2f} {'ok' if ok else '**missed**'}"
    return out


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    first, second = budgets(sys.argv[1]), budgets(sys.argv[2])
    print("| budget | limit | first run | second run |")
    print("|---|---|---|---|")
    for key in list(first) + [k for k in second if k not in first]:
        print(f"| {key[0]} | {key[1]} | {first.get(key, '-')} | {second.get(key, '-')} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
