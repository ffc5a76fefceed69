#!/usr/bin/env python3
"""Input lag from the logs of bench/lag_bench.sh: for each press, the time from
its injection (kooll-lag-keys' "press" line) to the hand-over of the first
frame drawn after the program's pump took it (the first "shown" line after its
"key" line), in ms and in frames of 60 Hz; median, p90 and max per case.

Proof of attribution, for the presses read around (paced cases): the last
read-back before the claimed frame's hand-over shows the hint on the ring it
had before the press, the last one before the next hand-over shows it on
another ring. A case whose proofs do not hold, or hold for fewer than half of
its proofs (a hint over a hole of the board cannot be seen), fails.

Budget, paced: the lag less the same program's unpaced whole frame at the same
size (the median interval between its unpaced hand-overs, same run) at most 0.6
frames at the median and 1.0 frame at p90.

  bench/lag_report.py REPORT.json [PROGRAM SIZE VSYNC DIR]...
"""
import json
import sys

FRAME_MS = 1000.0 / 60.0
MEDIAN_BUDGET = 0.6
P90_BUDGET = 1.0


def quantile(values, q):
    v = sorted(values)
    if not v:
        return None
    i = q * (len(v) - 1)
    lo = int(i)
    hi = min(lo + 1, len(v) - 1)
    return v[lo] + (v[hi] - v[lo]) * (i - lo)


def lines(path, word):
    out = []
    try:
        with open(path) as f:
            for line in f:
                parts = line.split()
                if parts and parts[0] == word:
                    out.append([int(p) for p in parts[1:]])
    except OSError:
        pass
    return out


def first_after(sorted_times, t):
    import bisect
    i = bisect.bisect_left(sorted_times, t)
    return i if i < len(sorted_times) else None


def ring_of_frame(reads, shown, j):
    """What the window showed of frame j: the ring of the last read that
    began after its hand-over and ended before the next one."""
    if j < 0 or j + 1 >= len(shown):
        return None
    return last_read_before(reads, shown[j], shown[j + 1])


def last_read_before(reads, lo, hi):
    """The ring of the last read that began after lo and ended before hi."""
    best = None
    for t0, t1, ring, _ in reads:
        if t0 > lo and t1 < hi:
            best = ring
    return best


def analyse(directory):
    presses = lines(directory + "/sent", "press")
    reads = lines(directory + "/sent", "read")
    pumped = sorted(t[0] for t in lines(directory + "/pumped", "key"))
    shown = sorted(t[0] for t in lines(directory + "/shown", "shown"))
    lags, proof_ok, proof_bad, proof_unseen, missing = [], 0, 0, 0, 0
    to_pump, to_shown = [], []
    for n, (sent, proof) in enumerate(presses):
        next_sent = presses[n + 1][0] if n + 1 < len(presses) else None
        k = first_after(pumped, sent)
        if k is None or (next_sent is not None and pumped[k] >= next_sent):
            missing += 1
            continue
        s = first_after(shown, pumped[k])
        if s is None or s == 0 or s + 1 >= len(shown):
            missing += 1
            continue
        lags.append((shown[s] - sent) / 1e6)
        to_pump.append((pumped[k] - sent) / 1e6)
        to_shown.append((shown[s] - pumped[k]) / 1e6)
        if proof:
            # The hint as the frame two before the claimed one showed it (drawn
            # before the press), then the first frame after that to show it
            # elsewhere: it must be the claimed one.
            base = ring_of_frame(reads, shown, s - 2)
            changed = None
            for j in range(s - 1, s + 4):
                r = ring_of_frame(reads, shown, j)
                if r is not None and base is not None and r >= 0 and base >= 0 and r != base:
                    changed = j
                    break
            if base is None or base < 0 or changed is None:
                proof_unseen += 1
            elif changed == s:
                proof_ok += 1
            else:
                proof_bad += 1
    intervals = [(b - a) / 1e6 for a, b in zip(shown, shown[1:])]
    return {
        "presses": len(presses),
        "measured": len(lags),
        "missing": missing,
        "lag_ms": lags,
        "press_to_pump_ms": quantile(to_pump, 0.5),
        "pump_to_hand_over_ms": quantile(to_shown, 0.5),
        "frame_interval_ms": quantile(intervals, 0.5),
        "proofs": {"shown_in_that_frame_and_not_before": proof_ok, "contradicted": proof_bad,
                   "hint_not_seen": proof_unseen},
    }


def main():
    report_path = sys.argv[1]
    args = sys.argv[2:]
    cases = []
    for i in range(0, len(args) - 3, 4):
        program, size, vsync, directory = args[i:i + 4]
        c = analyse(directory)
        c.update({"program": program, "size": size, "vsync": int(vsync)})
        cases.append(c)
    status = 0
    unpaced = {(c["program"], c["size"]): c["frame_interval_ms"] for c in cases if c["vsync"] == 0}
    print("Input lag, from the key's injection to the hand-over of the first frame showing it")
    print("%-11s %-10s %-6s %-6s %-22s %-22s %-10s %-8s %s" % (
        "program", "window", "vsync", "keys", "median / p90 / max ms", "in frames of 60 Hz",
        "own frame", "proofs", "budget: lag - own frame"))
    for c in cases:
        lag = c["lag_ms"]
        med, p90, top = quantile(lag, 0.5), quantile(lag, 0.9), max(lag) if lag else None
        c["median_ms"], c["p90_ms"], c["max_ms"] = med, p90, top
        own = unpaced.get((c["program"], c["size"]))
        c["own_frame_ms"] = own
        verdict = "-"
        pr = c["proofs"]
        if c["measured"] < 40:
            verdict = "MISSED (fewer than 40 keys measured)"
            status = 1
        elif c["vsync"] == 1:
            if own is None:
                verdict = "MISSED (no unpaced frame)"
                status = 1
            else:
                m = (med - own) / FRAME_MS
                p = (p90 - own) / FRAME_MS
                c["budget"] = {"median_frames": m, "p90_frames": p}
                ok = m <= MEDIAN_BUDGET and p <= P90_BUDGET
                verdict = "%.2f / %.2f frames %s (at most %.1f / %.1f)" % (
                    m, p, "ok" if ok else "MISSED", MEDIAN_BUDGET, P90_BUDGET)
                if not ok:
                    status = 1
            if pr["contradicted"]:
                verdict += "; proof FAILED"
                status = 1
        c["verdict"] = verdict
        proofs = "%d/%d" % (pr["shown_in_that_frame_and_not_before"],
                            pr["shown_in_that_frame_and_not_before"] + pr["contradicted"] + pr["hint_not_seen"])
        fmt = lambda v: "-" if v is None else "%.1f" % v
        fr = lambda v: "-" if v is None else "%.2f" % (v / FRAME_MS)
        print("%-11s %-10s %-6d %-6s %-22s %-22s %-10s %-8s %s" % (
            c["program"], c["size"], c["vsync"], "%d/%d" % (c["measured"], c["presses"]),
            "%s / %s / %s" % (fmt(med), fmt(p90), fmt(top)), "%s / %s / %s" % (fr(med), fr(p90), fr(top)),
            "-" if own is None else "%.2f ms" % own, proofs if c["vsync"] == 1 else "-", verdict))
    print("Of the medians: from the press to the pump that took it, and from that pump to the hand-over (ms)")
    for c in cases:
        fmt2 = lambda v: "-" if v is None else "%.2f" % v
        print("  %-11s %-10s vsync %d: %s + %s" % (c["program"], c["size"], c["vsync"],
                                                   fmt2(c["press_to_pump_ms"]), fmt2(c["pump_to_hand_over_ms"])))
    # Each program's frames must be proven somewhere: a picture without the
    # hint (a hole under it, or a picture that does not hold the board) proves nothing.
    for program in sorted({c["program"] for c in cases}):
        proven = sum(c["proofs"]["shown_in_that_frame_and_not_before"] for c in cases if c["program"] == program)
        tried = sum(sum(c["proofs"].values()) for c in cases if c["program"] == program)
        if proven * 2 < tried or proven == 0:
            print("%s: the read-back proved %d of %d presses: FAILED" % (program, proven, tried))
            status = 1
    with open(report_path, "w") as f:
        json.dump({"frame_ms": FRAME_MS, "cases": cases}, f, indent=1)
    return status


if __name__ == "__main__":
    sys.exit(main())
