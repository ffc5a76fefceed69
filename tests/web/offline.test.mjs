// The page a player gets (build/web): none of the tests' clock or probes in
// it, played from a sub-path of a plain static host, kept for playing
// offline after the first visit, and a new build taken from the next load
// on without ever mixing the files of two builds.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { after, test } from "node:test";

import * as web from "./lib.mjs";

const SOURCE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const UNDER = "/games/kooll/";

// Whatever a failed test left open is closed at the end.
const opened = [];
after(async () => {
  for (const thing of opened.reverse()) await thing.close().catch(() => {});
});
async function launch() {
  const browser = await web.launch();
  opened.push(browser);
  return browser;
}

const firstFrame = (page) =>
  page.waitForFunction(() => performance.getEntriesByName("kooll-first-frame").length > 0, { timeout: 10000 });

// The player's site served from a folder that may change while it runs.
async function serveFrom(folder) {
  const site = { dir: folder };
  const server = await web.serve({ dir: folder, under: UNDER, answer: (name, request, response) => {
    if (site.dir === folder) return false;
    const types = { html: "text/html; charset=utf-8", js: "text/javascript", wasm: "application/wasm",
                    webmanifest: "application/manifest+json", svg: "image/svg+xml", txt: "text/plain" };
    response.writeHead(200, { "content-type": types[name.split(".").pop()], "cache-control": "no-store" });
    response.end(fs.readFileSync(path.join(site.dir, name)));
    return true;
  } });
  site.server = server;
  opened.push({ close: async () => server.close() });
  return site;
}

// The build the service worker keeps, once it has all of the page's files
// (all but the worker itself).
async function keptBuild(page) {
  return page.waitForFunction(async (count) => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active) return null;
    for (const name of await caches.keys()) {
      if (!name.startsWith("kooll-build-")) continue;
      const kept = await (await caches.open(name)).keys();
      if (kept.length === count && registration.active.scriptURL.endsWith("sw.js")) return name;
    }
    return null;
  }, { timeout: 40000, polling: 200 }, web.SITE.length - 1).then((handle) => handle.jsonValue());
}

test("the player's site holds the page's files and none of the tests' clock or probes", () => {
  const entries = fs.readdirSync(web.PLAYER_DIR, { withFileTypes: true });
  assert.deepEqual(entries.map((e) => e.name).sort(), [...web.SITE].sort());
  for (const e of entries) assert.ok(e.isFile() && fs.statSync(path.join(web.PLAYER_DIR, e.name)).size > 0, e.name);
  const code = fs.readFileSync(path.join(web.PLAYER_DIR, "kooll.js"), "utf8");
  for (const word of ["clock=manual", "_host_web_test_frame", "_kooll_web_test_memory"])
    assert.ok(!code.includes(word), `the player's kooll.js holds ${word}`);
  // The tests' build has them, so the check above looks at the right words.
  const tests = fs.readFileSync(path.join(web.WEB_DIR, "kooll.js"), "utf8");
  assert.ok(tests.includes("_host_web_test_frame"));
});

test("from a sub-path, with ?clock=manual in the link, the player's page plays on its own clock", async () => {
  const site = await serveFrom(web.PLAYER_DIR);
  const browser = await launch();
  // Without the offline copy, whose own downloads are not this test's.
  const page = await web.open(browser, site.server.url, { query: "clock=manual",
    before: () => { navigator.serviceWorker.register = () => new Promise(() => {}); } });
  await web.state(page, "running");
  await firstFrame(page);
  assert.equal(await page.evaluate(() => typeof window.Module._host_web_test_frame), "undefined");
  // The title moves: two pictures a moment apart differ.
  const a = await page.screenshot({ path: web.shotPath("player", "clock-a.png") });
  await page.waitForFunction(() => new Promise((resolve) => setTimeout(() => resolve(true), 400)));
  const b = await page.screenshot({ path: web.shotPath("player", "clock-b.png") });
  assert.ok(web.alike(web.shotPath("player", "clock-a.png"), web.shotPath("player", "clock-b.png"), 1) < 0.999,
    "the picture stood still");
  assert.ok(a.length > 0 && b.length > 0);
  // Only the page's own errors count: under load the browser may drop a
  // request of its own and make it again.
  assert.deepEqual(page.problems.filter((p) => !p.startsWith("failed: ")), []);
  await browser.close();
  await site.server.close();
});

test("after a first visit the page plays offline: the server gone, a reload shows the title", async () => {
  const site = await serveFrom(web.PLAYER_DIR);
  const browser = await launch();
  const page = await web.open(browser, site.server.url, { query: "" });
  await web.state(page, "running");
  const build = await keptBuild(page);
  assert.match(build, /^kooll-build-[0-9a-f]{16}$/);
  await site.server.close();
  await page.reload({ waitUntil: "load" });
  await web.state(page, "running");
  await firstFrame(page);
  await page.screenshot({ path: web.shotPath("player", "offline.png") });
  // Installable: the manifest the browser reads names the app and its icon.
  const manifest = await page.evaluate(async () => (await fetch("kooll.webmanifest")).json());
  assert.equal(manifest.name, "Kooll");
  assert.equal(manifest.icons[0].src, "icon.svg");
  await browser.close();
});

test("a new build is fetched in the background and used from the next load on, never mixed with the old", async () => {
  // Build B: the player's files with a mark in the page and in its script,
  // and its own service worker, written by the build's own step.
  const b = web.tempDir("build-b");
  for (const name of web.SITE) fs.copyFileSync(path.join(web.PLAYER_DIR, name), path.join(b, name));
  const html = path.join(b, "index.html");
  fs.writeFileSync(html, fs.readFileSync(html, "utf8").replace("</body>", "<!-- build B -->\n</body>"));
  fs.appendFileSync(path.join(b, "page.js"), "window.__koollBuild = \"B\";\n");
  execFileSync("cmake", [`-DSITE=${b}`, `-DFILES=${web.SITE.join(",")}`,
    `-DWORKER=${path.join(SOURCE, "host/web/page/sw.js.in")}`, "-P", path.join(SOURCE, "cmake/web_site.cmake")]);

  const site = await serveFrom(web.PLAYER_DIR);
  const browser = await launch();
  const page = await web.open(browser, site.server.url, { query: "" });
  await web.state(page, "running");
  const first = await keptBuild(page);
  // Which build a load got: its page and its script must say the same.
  const loaded = () => page.evaluate(() => ({
    page: document.documentElement.outerHTML.includes("build B") ? "B" : "A", script: window.__koollBuild || "A",
  }));
  await page.reload({ waitUntil: "load" });
  await web.state(page, "running");
  assert.deepEqual(await loaded(), { page: "A", script: "A" });

  site.dir = b;   // the host now serves build B
  await page.reload({ waitUntil: "load" });
  await web.state(page, "running");
  assert.deepEqual(await loaded(), { page: "A", script: "A" }, "the load that found build B is still A's");
  // The browser looks for a new worker on such loads; asked here too, so the
  // test does not wait on the browser's own timing.
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update().catch(() => {}));
  // B fetched in the background, then the next load is B's, all of it.
  await page.waitForFunction(async (old) => (await caches.keys()).some((n) => n.startsWith("kooll-build-") && n !== old),
    { timeout: 40000, polling: 200 }, first);
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration && registration.active && !registration.installing && !registration.waiting;
  }, { timeout: 40000, polling: 200 });
  await page.reload({ waitUntil: "load" });
  await web.state(page, "running");
  await firstFrame(page);
  assert.deepEqual(await loaded(), { page: "B", script: "B" });
  // Offline, still B.
  await site.server.close();
  await page.reload({ waitUntil: "load" });
  await web.state(page, "running");
  assert.deepEqual(await loaded(), { page: "B", script: "B" });
  await browser.close();
  fs.rmSync(b, { recursive: true, force: true });
});
