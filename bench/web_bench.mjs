// The web page's benchmark: how soon the title shows after the page is opened,
// what the page costs to fetch, whether a long session holds its memory, and
// how soon a key shows (input lag, on the real clock at two canvas sizes).
// Each figure is printed beside its budget and written as JSON; one over its
// budget makes the exit status 1. Run by scripts/bench-web, which sets up the
// web tests' puppeteer-core install and the settings tests/web/lib.mjs reads.
//   node bench/web_bench.mjs REPORT.json
import fs from "node:fs";
import { execFileSync } from "node:child_process";

import * as web from "../tests/web/lib.mjs";

const LOADS = Number(process.env.BENCH_WEB_LOADS || 9);
const SESSION_MS = 600000;   // ten minutes of game time at 60 frames a second
const MINUTE_MS = 60000;
const BUDGET = {
  firstFrameMs: 1000,
  transferBytes: 300000,
  // A page that keeps a few bytes a frame grows by 200 KB in these ten minutes.
  jsHeapSlackBytes: 64 * 1024,
};

// Input lag: keys a size, every PROOF_EVERY-th one with the picture read back
// around it; the budget, in frames of 60 Hz, on the lag less the page's own
// frame (the median time of its frame callback), at the median and at p90.
const LAG_KEYS = Number(process.env.BENCH_WEB_LAG_KEYS || 96);
const PROOF_EVERY = 6;
const FRAME_MS = 1000 / 60;
const LAG_BUDGET = { median: 0.6, p90: 1.0 };

const report = process.argv[2];
if (!report) throw new Error("usage: node bench/web_bench.mjs REPORT.json");

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// One fresh visit a repetition: its own browser context, so no cache and no
// compiled code from the visit before.
async function loads(browser, url) {
  const visits = [];
  for (let i = 0; i < LOADS; i += 1) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 640, height: 480, deviceScaleFactor: 1 });
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => performance.getEntriesByName("kooll-first-frame").length > 0, { timeout: 10000 });
    // Mark times count from the navigation's start (performance.timeOrigin).
    visits.push(await page.evaluate(() => {
      const files = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
      return {
        firstFrameMs: performance.getEntriesByName("kooll-first-frame")[0].startTime,
        files: files.map((f) => ({ name: new URL(f.name).pathname, body: f.encodedBodySize, transfer: f.transferSize })),
      };
    }));
    await context.close();
  }
  return visits;
}

// Space every 8 s (refused in a run and in the title's cooldown), Up and Down
// between: runs are played, lost, and started again from the title.
function sessionKeys() {
  const keys = [];
  for (let p = 3000; p < SESSION_MS; p += 8000) {
    keys.push({ tick: p + 100, key: "space" }, { tick: p + 2700, key: "up" }, { tick: p + 5400, key: "down" });
  }
  return keys.filter((k) => k.tick < SESSION_MS);
}

// The same keys through kooll-sim: how many runs the session holds.
function runsOf(keys) {
  const out = execFileSync(process.env.KOOLL_SIM, ["--fps", "60", "--runs", "1000000",
    "--keys", `${web.keySpec(keys)},quit@${SESSION_MS + 1}`], { encoding: "utf8" });
  return out.split("\n").filter((l) => l.startsWith("reason=")).length;
}

// Runs in the page before its own scripts: the time of each key press as the
// page's listener saw it (before the game's own), and for each frame callback
// its start and end; while __lag.prove counts down, the ring of the marker's
// hint in the picture the callback drew, read back from the canvas.
function lagInstrument() {
  const lag = { frames: [], keys: [], prove: 0 };
  window.__lag = lag;
  window.addEventListener("keydown", (e) => lag.keys.push({ stamp: e.timeStamp, seen: performance.now() }), true);
  // The hint is the board's colour under 30% white: its darkest channel lies
  // between a lit ring's and the white marker's. The rings are told apart by
  // their distance below the centre (0.3 of the half height above the middle).
  const ringOfCanvas = () => {
    const canvas = document.querySelector("canvas");
    const gl = canvas && (canvas.getContext("webgl2") || canvas.getContext("webgl"));
    if (!gl) return -1;
    const w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
    const x0 = w >> 2, width = w - 2 * x0, rows = Math.ceil(h * 0.65);
    const pixels = new Uint8Array(width * rows * 4);
    gl.readPixels(x0, 0, width, rows, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    const count = [0, 0, 0];
    for (let r = 0; r < rows; r += 1) {
      const y = h - 1 - r;   // rows come bottom up
      const d = 0.3 - (1 - (y + 0.5) / (h / 2));
      if (d < 0) continue;
      const ring = d < 0.53 ? 2 : d < 0.95 ? 1 : 0;
      for (let x = 0; x < width; x += 1) {
        const i = (r * width + x) * 4;
        const m = Math.min(pixels[i], pixels[i + 1], pixels[i + 2]);
        if (m >= 115 && m <= 210) count[ring] += 1;
      }
    }
    const most = Math.max(...count);
    return most >= Math.floor(w / 640) * Math.floor(h / 480) * 40 ? count.indexOf(most) : -1;
  };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    callback(t);
    const frame = { start, end: performance.now() };
    if (lag.prove > 0) {
      lag.prove -= 1;
      frame.ring = ringOfCanvas();
    }
    lag.frames.push(frame);
  });
}

const sleep = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });
const quantile = (values, q) => {
  const v = [...values].sort((a, b) => a - b);
  const i = q * (v.length - 1), lo = Math.floor(i), hi = Math.min(lo + 1, v.length - 1);
  return v[lo] + (v[hi] - v[lo]) * (i - lo);
};

// Keys through the DevTools protocol at random moments of the frame, in a run;
// from the key's time in the page to the end of the frame callback that first
// drew after the page took it.
async function inputLag(browser, url, width, height) {
  const page = await web.open(browser, url, { width, height, query: "", before: lagInstrument });
  await web.state(page, "running");
  const cdp = await page.createCDPSession();
  const KEY = { Space: [" ", 32], ArrowUp: ["ArrowUp", 38], ArrowDown: ["ArrowDown", 40] };
  const press = async (code) => {
    const [key, number] = KEY[code];
    const common = { key, code, windowsVirtualKeyCode: number, nativeVirtualKeyCode: number };
    await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", ...common });
    await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...common });
  };
  // Space is taken once the title's pause is over; then the fly-in.
  await sleep(3500);
  await press("Space");
  await sleep(3000);
  const firstKey = await page.evaluate(() => window.__lag.keys.length);
  const proofs = new Set();
  for (let i = 0; i < LAG_KEYS; i += 1) {
    if (i % PROOF_EVERY === PROOF_EVERY >> 1) {
      // Read back from about two frames before the key to five after it.
      proofs.add(i);
      await sleep(100);
      await page.evaluate(() => { window.__lag.prove = 9; });
      await sleep(30 + Math.random() * FRAME_MS);
    } else {
      await sleep(130 + Math.random() * FRAME_MS);
    }
    await press(i % 2 ? "ArrowDown" : "ArrowUp");
  }
  await sleep(200);
  const { frames, keys } = await page.evaluate(() => window.__lag);
  const problems = page.problems.slice();
  await page.close();
  const lags = [];
  const proof = { shown_in_that_frame_and_not_before: 0, contradicted: 0, hint_not_seen: 0 };
  keys.slice(firstKey).forEach((k, i) => {
    // The event's own time, where it is the page's clock; else when the listener ran.
    const at = k.stamp <= k.seen && k.stamp > k.seen - 100 ? k.stamp : k.seen;
    const s = frames.findIndex((f) => f.start >= k.seen);
    if (s < 0) return;
    lags.push(frames[s].end - at);
    if (!proofs.has(i)) return;
    const base = s >= 2 ? frames[s - 2].ring : undefined;
    let changed = -1;
    for (let j = s - 1; j < Math.min(frames.length, s + 4); j += 1) {
      const r = frames[j].ring;
      if (r !== undefined && r >= 0 && base !== undefined && base >= 0 && r !== base) { changed = j; break; }
    }
    if (base === undefined || base < 0 || changed < 0) proof.hint_not_seen += 1;
    else if (changed === s) proof.shown_in_that_frame_and_not_before += 1;
    else proof.contradicted += 1;
  });
  const own = quantile(frames.map((f) => f.end - f.start), 0.5);
  const med = quantile(lags, 0.5), p90 = quantile(lags, 0.9);
  // The page's clock counts in tenths of a millisecond: a lag of exactly 0.6
  // frames (10.0 ms) must not come out over it through the division.
  const inFrames = (ms) => Math.round((ms / FRAME_MS) * 1e6) / 1e6;
  const budget = { median_frames: inFrames(med - own), p90_frames: inFrames(p90 - own) };
  const ok = lags.length >= 40 && budget.median_frames <= LAG_BUDGET.median && budget.p90_frames <= LAG_BUDGET.p90 &&
    proof.contradicted === 0 && proof.shown_in_that_frame_and_not_before * 2 >= proofs.size && problems.length === 0;
  return { size: `${width}x${height}`, keys: lags.length, median_ms: med, p90_ms: p90, max_ms: Math.max(...lags),
    own_frame_ms: own, budget, proof, problems, ok, lag_ms: lags };
}

async function session(browser, url) {
  // Without the page's offline copy: its own downloads are not the session's.
  const page = await web.open(browser, url, {
    before: () => { if (navigator.serviceWorker) navigator.serviceWorker.register = () => new Promise(() => {}); },
  });
  await web.state(page, "running");
  const cdp = await page.createCDPSession();
  const run = new web.Session(page);
  const keys = sessionKeys();
  const samples = [];
  const sample = async (tick) => {
    const game = await page.evaluate(() => {
      const figures = {
        wasmBytes: window.Module.HEAPU8.length,
        heapInUseBytes: window.Module._kooll_web_test_memory(0),
        recordingBytes: window.Module._kooll_web_test_memory(6),
        triangleCapacity: window.Module._kooll_web_test_memory(1),
        textCapacity: window.Module._kooll_web_test_memory(2),
        sounds: window.__koollSounds.length,
      };
      // The test hook's own record of sounds would grow the JS heap.
      window.__koollSounds.length = 0;
      window.__koollAudio.length = 0;
      return figures;
    });
    await cdp.send("HeapProfiler.collectGarbage");
    const { usedSize } = await cdp.send("Runtime.getHeapUsage");
    samples.push({ tick, ...game, jsHeapBytes: usedSize });
  };
  await sample(0);
  const started = Date.now();
  let next = 0;
  for (let minute = MINUTE_MS; minute <= SESSION_MS; minute += MINUTE_MS) {
    for (; next < keys.length && keys[next].tick < minute; next += 1) await run.key(keys[next].tick, keys[next].key);
    if (!(await run.before(minute))) throw new Error(`the game stopped before tick ${minute}`);
    await sample(minute);
  }
  const wallSeconds = (Date.now() - started) / 1000;
  const state = await page.evaluate(() => document.body.dataset.state);
  if (state !== "running" || page.problems.length) {
    throw new Error(`the session went wrong: state ${state}, ${page.problems.join("; ")}`);
  }
  await page.close();
  return { samples, frames: run.frame, keys: keys.length, runs: runsOf(keys), wallSeconds };
}

// Loads of the page a player gets; the session on the tests' build, whose
// clock and memory probe it needs.
const server = await web.serve({ gzip: true });
const player = await web.serve({ gzip: true, dir: web.PLAYER_DIR });
const browser = await web.launch();
let visits, held, lags;
try {
  visits = await loads(browser, player.url);
  held = await session(browser, server.url);
  lags = [await inputLag(browser, server.url, 640, 480), await inputLag(browser, server.url, 1920, 1080)];
} finally {
  await browser.close();
  server.close();
  player.close();
}

const times = visits.map((v) => v.firstFrameMs);
const first = visits[0].files;
const wanted = ["/", "/page.js", "/kooll.js", "/kooll.wasm"];
const fetched = wanted.map((name) => first.find((f) => f.name === name));
if (fetched.some((f) => !f || !(f.body > 0))) throw new Error(`the page's files were not all measured: ${JSON.stringify(first)}`);
const transfer = fetched.reduce((sum, f) => sum + f.body, 0);
const minute = held.samples.find((s) => s.tick === MINUTE_MS);
const end = held.samples.at(-1);

const figures = [
  { name: "first title frame after navigation (median)", value: median(times), budget: BUDGET.firstFrameMs, unit: "ms",
    spread: { min: Math.min(...times), max: Math.max(...times), runs: times.length } },
  { name: "page transfer, gzipped (4 files)", value: transfer, budget: BUDGET.transferBytes, unit: "bytes" },
  { name: "wasm memory at 10 min (budget: at 1 min)", value: end.wasmBytes, budget: minute.wasmBytes, unit: "bytes" },
  // The session's replay recording grows by about a byte a frame, as it must;
  // everything else the heap holds may not.
  { name: "heap blocks in use at 10 min, less the replay recording (budget: at 1 min, less it)",
    value: end.heapInUseBytes - end.recordingBytes, budget: minute.heapInUseBytes - minute.recordingBytes, unit: "bytes" },
  { name: "replay recording held at 10 min (budget: 2 x 1.5 bytes a frame)", value: end.recordingBytes,
    budget: Math.ceil(2 * 1.5 * held.frames), unit: "bytes" },
  { name: "render list triangle capacity at 10 min (budget: at 1 min)", value: end.triangleCapacity, budget: minute.triangleCapacity, unit: "triangles" },
  { name: "render list text capacity at 10 min (budget: at 1 min)", value: end.textCapacity, budget: minute.textCapacity, unit: "texts" },
  { name: `JS heap after GC at 10 min (budget: at 1 min + ${BUDGET.jsHeapSlackBytes / 1024} KiB)`, value: end.jsHeapBytes,
    budget: minute.jsHeapBytes + BUDGET.jsHeapSlackBytes, unit: "bytes" },
];
for (const f of figures) f.ok = f.value <= f.budget;

const fmt = (v) => (Number.isInteger(v) ? String(v) : v.toFixed(1));
console.log(`web: ${LOADS} fresh loads; first title frame ${times.map((t) => t.toFixed(0)).join(" ")} ms`);
console.log(`web: files ${fetched.map((f) => `${f.name} ${f.body} B (${f.transfer} B with headers)`).join(", ")}`);
console.log(`web: session of ${held.frames} frames, ${held.keys} keys, ${held.runs} runs, ${held.wallSeconds.toFixed(0)} s of wall time`);
console.log("web:   tick  wasm bytes  in use  triangles  texts  sounds  JS heap");
for (const s of held.samples) {
  console.log(`web: ${String(s.tick).padStart(6)} ${String(s.wasmBytes).padStart(11)} ${String(s.heapInUseBytes).padStart(7)}` +
              ` ${String(s.triangleCapacity).padStart(10)} ${String(s.textCapacity).padStart(6)} ${String(s.sounds).padStart(7)}` +
              ` ${String(s.jsHeapBytes).padStart(8)}`);
}
for (const f of figures) {
  const spread = f.spread ? ` (min ${fmt(f.spread.min)}, max ${fmt(f.spread.max)}, ${f.spread.runs} loads)` : "";
  console.log(`web: ${f.ok ? "ok  " : "OVER"} ${f.name}: ${fmt(f.value)} ${f.unit}${spread}, budget ${fmt(f.budget)}`);
}
const f2 = (v) => v.toFixed(2);
console.log("web: input lag, from the key to the end of the frame callback that drew it (ms, and frames of 60 Hz)");
for (const l of lags) {
  console.log(`web: ${l.ok ? "ok  " : "OVER"} ${l.size}: ${l.keys} keys, median ${l.median_ms.toFixed(1)} / p90 ` +
              `${l.p90_ms.toFixed(1)} / max ${l.max_ms.toFixed(1)} ms (${f2(l.median_ms / FRAME_MS)} / ` +
              `${f2(l.p90_ms / FRAME_MS)} / ${f2(l.max_ms / FRAME_MS)} frames); own frame ${f2(l.own_frame_ms)} ms; ` +
              `less it ${f2(l.budget.median_frames)} / ${f2(l.budget.p90_frames)} frames, budget ` +
              `${LAG_BUDGET.median} / ${LAG_BUDGET.p90}; proved ${l.proof.shown_in_that_frame_and_not_before} of ` +
              `${l.proof.shown_in_that_frame_and_not_before + l.proof.contradicted + l.proof.hint_not_seen}` +
              `${l.problems.length ? `; problems: ${l.problems.join("; ")}` : ""}`);
}
fs.writeFileSync(report, `${JSON.stringify({ figures, loads: visits, session: held, input_lag: lags }, null, 2)}\n`);
console.log(`web: report in ${report}`);
process.exitCode = figures.every((f) => f.ok) && lags.every((l) => l.ok) ? 0 : 1;
