// The page as a player opens it: what it loads, how soon the title shows, and
// the title itself at the ticks kooll-shot draws it.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { test } from "node:test";

import * as web from "./lib.mjs";

const env = web.forFile();

test("the site folder holds the page's four files and the licence, nothing else", () => {
  // Any static web host serves the folder as it is, so a build file left in
  // it would be served too.
  const entries = fs.readdirSync(web.WEB_DIR, { withFileTypes: true });
  assert.deepEqual(entries.map((e) => e.name).sort(), [...web.SITE, "LICENSE.txt"].sort());
  assert.equal(fs.readFileSync(path.join(web.WEB_DIR, "LICENSE.txt"), "utf8"),
               fs.readFileSync(new URL("../../LICENSE", import.meta.url), "utf8"));
  for (const e of entries) assert.ok(e.isFile() && fs.statSync(path.join(web.WEB_DIR, e.name)).size > 0, e.name);
});

test("the page loads its four files and nothing else, with no error, and shows the title at once", async () => {
  const page = await env.browser.newPage();
  const asked = [];
  page.on("request", (request) => asked.push(request.url()));
  const problems = [];
  page.on("console", (m) => { if (m.type() === "error") problems.push(m.text()); });
  page.on("pageerror", (e) => problems.push(e.message));
  page.on("requestfailed", (r) => problems.push(`failed: ${r.url()}`));
  await page.setViewport({ width: 640, height: 480, deviceScaleFactor: 1 });
  await page.goto(env.server.url, { waitUntil: "load" });
  await page.waitForFunction(() => performance.getEntriesByName("kooll-first-frame").length > 0, { timeout: 5000 });
  const firstFrame = await page.evaluate(() => performance.getEntriesByName("kooll-first-frame")[0].startTime);
  // Frames as the page gets them: one animation-frame callback each.
  const fps = await page.evaluate(() => new Promise((resolve) => {
    let frames = 0;
    const begin = performance.now();
    const count = () => {
      frames += 1;
      if (performance.now() - begin < 3000) requestAnimationFrame(count);
      else resolve((frames * 1000) / (performance.now() - begin));
    };
    requestAnimationFrame(count);
  }));
  await page.screenshot({ path: web.shotPath("states", "title.png") });
  const gzipped = web.SITE.reduce((sum, name) =>
    sum + zlib.gzipSync(fs.readFileSync(path.join(web.WEB_DIR, name)), { level: 9 }).length, 0);
  console.log(`measured: first title frame ${firstFrame.toFixed(0)} ms after navigation, ` +
              `${fps.toFixed(1)} frames/s, transfer ${(gzipped / 1024).toFixed(1)} KB gzipped`);

  assert.deepEqual(problems, []);
  assert.deepEqual(asked.map((u) => new URL(u).pathname).sort(), ["/", "/kooll.js", "/kooll.wasm", "/page.js", "/replay.js"]);
  assert.equal(await page.evaluate(() => document.body.dataset.state), "running");
  assert.equal(await web.words(page), "");
  await page.close();
});

test("the title on the test clock is kooll-shot's title at the same tick", async () => {
  const ticks = [0, 700, 1500, 2999];
  const ref = web.referenceShots(web.tempDir("title"), { ticks });
  const page = await web.open(env.browser, env.server.url);
  await web.state(page, "running");
  const session = new web.Session(page);
  for (const tick of ticks) {
    const shot = await session.shot(tick, web.shotPath("title", `title-${tick}.png`));
    const near = web.alike(shot, ref(tick));
    console.log(`title ${tick}: ${(near * 100).toFixed(2)}% alike`);
    assert.ok(near >= 0.97, `title at ${tick}: ${(near * 100).toFixed(2)}% alike`);
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});
