// What every web test shares: our own server for the site folder (build/web),
// Debian's Chromium through puppeteer-core, the page on its test clock,
// kooll-shot's and kooll-sim's reference sessions, and the pixel compare.
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { after, before } from "node:test";
import zlib from "node:zlib";

function setting(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (the web tests run under CTest)`);
  return value;
}

// The tests' build of the page (their clock and probes), and the player's.
export const WEB_DIR = setting("KOOLL_WEB_DIR");
export const PLAYER_DIR = setting("KOOLL_WEB_PLAYER_DIR");
export const SHOTS_DIR = setting("KOOLL_WEB_SHOTS");
const require = createRequire(path.join(setting("KOOLL_WEB_NODE"), "package.json"));
const puppeteer = require("puppeteer-core");

// The files of the static site, and nothing else, are served.
export const SITE = ["index.html", "page.js", "replay.js", "kooll.js", "kooll.wasm", "sw.js", "kooll.webmanifest",
                     "icon.svg", "LICENSE.txt"];
const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".txt": "text/plain; charset=utf-8" };

// `gzip` sends each file gzipped to a browser that asks for it, as a web host
// would; `dir` is the site folder; `under` a sub-path the site is served
// from; `answer(name, request, response)` may answer a file itself (true).
export async function serve({ gzip = false, dir = WEB_DIR, under = "/", answer } = {}) {
  const sockets = new Set();
  const server = http.createServer((request, response) => {
    const pathname = new URL(request.url, "http://localhost").pathname;
    if (!pathname.startsWith(under)) {
      response.writeHead(404).end();
      return;
    }
    let name = pathname.slice(under.length);
    if (name === "") name = "index.html";
    if (!SITE.includes(name)) {
      response.writeHead(404).end();
      return;
    }
    if (answer && answer(name, request, response)) return;
    let body = fs.readFileSync(path.join(dir, name));
    const headers = { "content-type": TYPES[path.extname(name)], "cache-control": "no-store" };
    if (gzip && /\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
      body = zlib.gzipSync(body);
      headers["content-encoding"] = "gzip";
    }
    response.writeHead(200, headers);
    response.end(body);
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  // Closing also cuts every connection still open, as a server that went away would.
  const close = () => new Promise((resolve) => {
    server.close(() => resolve());
    for (const socket of sockets) socket.destroy();
  });
  return { url: `http://127.0.0.1:${server.address().port}${under}`, close };
}

function chromium() {
  if (process.env.KOOLL_CHROMIUM) return process.env.KOOLL_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const file = path.join(dir, name);
      if (dir && fs.existsSync(file)) return file;
    }
  }
  throw new Error("no chromium on PATH (install Debian's chromium, or set KOOLL_CHROMIUM)");
}

// A fresh profile each time; WebGL through SwiftShader, no traffic of its own.
export async function launch(extra = []) {
  const profile = tempDir("chromium");
  const args = [
    "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--autoplay-policy=user-gesture-required", ...extra,
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, userDataDir: profile, args });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Runs in the page before its own scripts: which sound starts at which tick,
// and in __koollAudio every start and stop in call order, with the audio
// clock's time, the call's arguments and the node (`source`, its place among
// the started ones). The host makes the five buffers in slot order, so a
// buffer's place in `made` is its slot.
function instrument() {
  window.__koollTick = -1;
  window.__koollSounds = [];
  window.__koollAudio = [];
  if (typeof AudioBuffer !== "function") return;
  const Original = AudioBuffer;
  const made = [];
  window.AudioBuffer = function (options) {
    const buffer = new Original(options);
    made.push(buffer);
    return buffer;
  };
  window.AudioBuffer.prototype = Original.prototype;
  const sources = new WeakMap();
  let started = 0;
  const log = (node, call, args) => window.__koollAudio.push({
    call, source: sources.get(node), tick: window.__koollTick, at: node.context.currentTime,
    duration: node.buffer ? node.buffer.duration : 0, args,
  });
  const { start, stop } = AudioBufferSourceNode.prototype;
  AudioBufferSourceNode.prototype.start = function (...args) {
    window.__koollSounds.push({ tick: window.__koollTick, slot: made.indexOf(this.buffer), length: this.buffer.length });
    sources.set(this, started++);
    log(this, "start", args);
    return start.apply(this, args);
  };
  AudioBufferSourceNode.prototype.stop = function (...args) {
    log(this, "stop", args);
    return stop.apply(this, args);
  };
}

// The page at `url`, with every console error, page error and failed request
// kept in page.problems. `query` "clock=manual" puts it on the test clock.
export async function open(browser, url, { width = 640, height = 480, scale = 1, query = "clock=manual", before } = {}) {
  const page = await browser.newPage();
  const problems = [];
  page.on("console", (message) => { if (message.type() === "error") problems.push(`console: ${message.text()}`); });
  page.on("pageerror", (error) => problems.push(`page: ${error.message}`));
  page.on("requestfailed", (request) => problems.push(`failed: ${request.url()} (${request.failure()?.errorText})`));
  page.on("response", (response) => { if (response.status() >= 400) problems.push(`${response.status()}: ${response.url()}`); });
  page.problems = problems;
  await page.setViewport({ width, height, deviceScaleFactor: scale });
  await page.evaluateOnNewDocument(instrument);
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(query ? `${url}?${query}` : url, { waitUntil: "load" });
  return page;
}

export async function state(page, wanted, timeout = 10000) {
  await page.waitForFunction((s) => document.body.dataset.state === s, { timeout }, wanted);
}

// What the page says over the canvas ("" for nothing), and whether it offers Play again.
export const words = (page) => page.$eval("#note", (note) => (note.hidden ? "" : note.querySelector("p").textContent));
export const offersRestart = (page) => page.$eval("#again", (button) => button.checkVisibility());

// The headless host's clock at 60 frames a second: frame n at trunc(n * 1000 / 60).
export const frameTick = (n) => Math.trunc((n * 1000) / 60);

const KEYS = { space: "Space", up: "ArrowUp", down: "ArrowDown", quit: "Escape" };

// Frames on the test clock, with keys and screenshots at the moments a
// kooll-shot session takes them: a key at T reaches the first frame whose
// tick is at T or past it, a shot at T is that frame's picture.
export class Session {
  constructor(page) {
    this.page = page;
    this.frame = 0;
  }

  // Runs every frame whose tick lies before `tick`; false once no game runs.
  async before(tick) {
    const result = await this.page.evaluate((from, until) => {
      let n = from;
      for (;;) {
        const t = Math.trunc((n * 1000) / 60);
        if (t >= until) return { n, running: true };
        window.__koollTick = t;
        if (!window.Module._host_web_test_frame(t)) return { n, running: false };
        n += 1;
      }
    }, this.frame, tick);
    this.frame = result.n;
    return result.running;
  }

  async at(tick) {
    await this.before(tick);
    await this.before(frameTick(this.frame) + 1);
  }

  async key(tick, name) {
    await this.before(tick);
    await this.page.keyboard.press(KEYS[name] || name);
  }

  async shot(tick, file) {
    await this.at(tick);
    await this.page.screenshot({ path: file });
    return file;
  }

  // Plays a script of {tick, key} and {tick, shot: file} in tick order.
  async play(script) {
    for (const step of [...script].sort((a, b) => a.tick - b.tick)) {
      if (step.key) await this.key(step.tick, step.key);
      else await this.shot(step.tick, step.shot);
    }
  }
}

export function keySpec(script) {
  return script.filter((s) => s.key).map((s) => `${s.key}@${s.tick}`).join(",");
}

// kooll-shot's OpenGL frames of the same session: DIR/gl-TICK.png.
export function referenceShots(dir, { size = "640x480", keys = "", ticks }) {
  fs.mkdirSync(dir, { recursive: true });
  const args = ["--renderer", "gl", "--size", size, "--at", ticks.join(","), "--out", dir];
  if (keys) args.push("--keys", keys);
  execFileSync(setting("KOOLL_SHOT"), args, { stdio: ["ignore", "ignore", "inherit"] });
  return (tick) => path.join(dir, `gl-${String(tick).padStart(6, "0")}.png`);
}

// kooll-sim's sounds for a key script up to tick `until`: [{tick, slot}] in
// play order. The session is ended by a quit, not by a number of runs.
export function referenceSounds(keys, until) {
  const args = ["--fps", "60", "--runs", "1000000", "--keys", `${keys},quit@${until + 1}`, "--sounds"];
  const out = execFileSync(setting("KOOLL_SIM"), args, { encoding: "utf8" });
  return out.split("\n").filter((l) => l.startsWith("sound ")).map((l) => {
    const [, tick, slot] = /tick=(-?\d+) slot=(\d+)/.exec(l);
    return { tick: Number(tick), slot: Number(slot) };
  });
}

// The share of pixels alike in two pictures of one size: each channel within
// `fuzz` percent (ImageMagick's compare -metric AE).
export function alike(a, b, fuzz = 10) {
  const run = spawnSync("compare", ["-metric", "AE", "-fuzz", `${fuzz}%`, a, b, "null:"], { encoding: "utf8" });
  const differ = Number.parseFloat(run.stderr);
  if (run.status > 1 || Number.isNaN(differ)) throw new Error(`compare ${a} ${b}: ${run.stderr}`);
  const size = execFileSync("identify", ["-format", "%w %h", a], { encoding: "utf8" }).split(" ").map(Number);
  return 1 - differ / (size[0] * size[1]);
}

export function shotPath(group, name) {
  const dir = path.join(SHOTS_DIR, group);
  fs.mkdirSync(dir, { recursive: true });
  return path.join(dir, name);
}

// Every scratch folder a test file made goes when its process ends.
const scratch = [];
process.on("exit", () => {
  for (const dir of scratch) fs.rmSync(dir, { recursive: true, force: true });
});

export function tempDir(name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `kooll-${name}-`));
  scratch.push(dir);
  return dir;
}

// One server and one browser for a test file: opened before its first test,
// closed after its last.
export function forFile() {
  const env = {};
  before(async () => {
    env.server = await serve();
    env.browser = await launch();
  });
  after(async () => {
    await env.browser?.close();
    env.server?.close();
  });
  return env;
}

// The game's texts and its logo found in a screenshot of the title: texts
// are the grey pixels (white glyphs over black, nearly equal channels even
// over the logo's glow, unlike its tinted highlights), gathered into lines of
// glyphs; the logo is the box of the bright coloured pixels (its faint glow
// and black shadow are not counted). Boxes are [left, top, right, bottom] in
// pixels, inclusive.
export function findTexts(file) {
  const [width, height] = execFileSync("identify", ["-format", "%w %h", file], { encoding: "utf8" }).split(" ").map(Number);
  const rgb = execFileSync("convert", [file, "-depth", "8", "rgb:-"], { maxBuffer: 1 << 28 });
  const grey = new Uint8Array(width * height);
  let logo = null;
  for (let i = 0; i < width * height; i += 1) {
    const r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
    const high = Math.max(r, g, b), low = Math.min(r, g, b);
    if (high >= 100 && high - low <= 4) grey[i] = 1;
    else if (high >= 100 && high - low >= 60) {
      const x = i % width, y = Math.floor(i / width);
      logo = logo ? [Math.min(logo[0], x), Math.min(logo[1], y), Math.max(logo[2], x), Math.max(logo[3], y)] : [x, y, x, y];
    }
  }
  // Connected grey pixels, each a box.
  const boxes = [];
  const stack = [];
  for (let start = 0; start < grey.length; start += 1) {
    if (grey[start] !== 1) continue;
    grey[start] = 2;
    stack.push(start);
    const box = [width, height, -1, -1];
    while (stack.length) {
      const i = stack.pop();
      const x = i % width, y = (i - x) / width;
      box[0] = Math.min(box[0], x); box[1] = Math.min(box[1], y);
      box[2] = Math.max(box[2], x); box[3] = Math.max(box[3], y);
      for (let dy = -1; dy <= 1; dy += 1) {
        for (let dx = -1; dx <= 1; dx += 1) {
          const nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const n = ny * width + nx;
          if (grey[n] === 1) { grey[n] = 2; stack.push(n); }
        }
      }
    }
    boxes.push(box);
  }
  // Glyphs side by side on one line, a few glyph heights apart at most, are one text.
  let merged = true;
  while (merged) {
    merged = false;
    for (let a = 0; a < boxes.length && !merged; a += 1) {
      for (let b = a + 1; b < boxes.length && !merged; b += 1) {
        const [p, q] = [boxes[a], boxes[b]];
        const tall = Math.max(p[3] - p[1], q[3] - q[1]) + 1;
        const gap = Math.max(p[0], q[0]) - Math.min(p[2], q[2]);
        if (p[1] <= q[3] && q[1] <= p[3] && gap <= 2.2 * tall) {
          boxes[a] = [Math.min(p[0], q[0]), Math.min(p[1], q[1]), Math.max(p[2], q[2]), Math.max(p[3], q[3])];
          boxes.splice(b, 1);
          merged = true;
        }
      }
    }
  }
  return { width, height, texts: boxes.sort((p, q) => p[1] - q[1] || p[0] - q[0]), logo };
}

// Whether two boxes share a pixel or touch.
export function meet(p, q) {
  return p[0] <= q[2] + 1 && q[0] <= p[2] + 1 && p[1] <= q[3] + 1 && q[1] <= p[3] + 1;
}

// Numbers of the tests' page: 3 a run is on, 4 the lane chosen, 5 the last score.
export const figure = (page, n) => page.evaluate((k) => window.Module._kooll_web_test_memory(k), n);
