// The web page's benchmark: how soon the title shows after the page is opened,
// what the page costs to fetch, and whether a long session holds its memory.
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
let visits, held;
try {
  visits = await loads(browser, player.url);
  held = await session(browser, server.url);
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
  { name: "heap blocks in use at 10 min (budget: at 1 min)", value: end.heapInUseBytes, budget: minute.heapInUseBytes, unit: "bytes" },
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
fs.writeFileSync(report, `${JSON.stringify({ figures, loads: visits, session: held }, null, 2)}\n`);
console.log(`web: report in ${report}`);
process.exitCode = figures.every((f) => f.ok) ? 0 : 1;
