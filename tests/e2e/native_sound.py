#!/usr/bin/env python3
"""What the disk audio driver was given during a start and the first steps of
a run: the start swell from its beginning, then a step sound whole.
Usage: native_sound.py AUDIO-FILE SAMPLES-0 .. SAMPLES-4"""
import sys

audio = open(sys.argv[1], "rb").read()
sounds = [open(path, "rb").read() for path in sys.argv[2:7]]
failures = 0


def check(what, ok):
    global failures
    print(("ok   - " if ok else "FAIL - ") + what)
    failures += 0 if ok else 1


swell = sounds[4]
# Before Space the title plays nothing but silence (and the tally, once a run ended).
start = audio.find(swell[:2000])
check("the start swell reaches the device from its first sample", start >= 0)
check("only silence before it", start >= 0 and set(audio[:start]) <= {128})
if start >= 0:
    # A step cuts the swell off: it runs on until the first column boundary.
    n = 2000
    while n < len(swell) and start + n < len(audio) and audio[start + n] == swell[n]:
        n += 1
    print(f"     swell: {n} of {len(swell)} samples before the next sound")
    later = audio[start + n:]
    steps = [(later.find(sounds[s]), s) for s in (1, 2, 3)]
    found = sorted((at, s) for at, s in steps if at >= 0)
    check("a step sound follows it whole", bool(found))
    if found:
        print(f"     first whole step sound: slot {found[0][1]}, {found[0][0]} samples after the swell stopped")
sys.exit(1 if failures else 0)
