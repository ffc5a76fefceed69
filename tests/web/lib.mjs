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

export const WEB_DIR = setting("KOOLL_WEB_DIR");
export const SHOTS_DIR = setting("KOOLL_WEB_SHOTS");
const require = createRequire(path.join(setting("KOOLL_WEB_NODE"), "package.json"));
const puppeteer = require("puppeteer-core");

// The files of the static site, and nothing else, are served.
export const SITE = ["index.html", "page.js", "replay.js", "kooll.js", "kooll.wasm"];
const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm" };

// `gzip` sends each file gzipped to a browser that asks for it, as a web host would.
export async function serve({ gzip = false } = {}) {
  const server = http.createServer((request, response) => {
    let name = new URL(request.url, "http://localhost").pathname.slice(1);
    if (name === "") name = "index.html";
    if (!SITE.includes(name)) {
      response.writeHead(404).end();
      return;
    }
    let body = fs.readFileSync(path.join(WEB_DIR, name));
    const headers = { "content-type": TYPES[path.extname(name)], "cache-control": "no-store" };
    if (gzip && /\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
      body = zlib.gzipSync(body);
      headers["content-encoding"] = "gzip";
    }
    response.writeHead(200, headers);
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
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
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kooll-chromium-"));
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
  page.on("requestfailed", (request) => problems.push(`failed: ${request.url()}`));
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

export function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `kooll-${name}-`));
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
