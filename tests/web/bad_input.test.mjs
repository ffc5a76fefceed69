// What a player's browser may hand the page: a file on disk, no WebGL, a
// canvas of 0 x 0, and keys and pads held while the tab is hidden.
import assert from "node:assert/strict";
import path from "node:path";
import { before, describe, test } from "node:test";

import * as web from "./lib.mjs";

const env = web.forFile();

test("opened from file:// the page says why it cannot run and asks for nothing it cannot load", async () => {
  const page = await env.browser.newPage();
  const asked = [];
  page.on("request", (request) => asked.push(request.url()));
  await page.goto(`file://${path.resolve(web.WEB_DIR, "index.html")}`, { waitUntil: "load" });
  assert.equal(await page.evaluate(() => document.body.dataset.state), "file");
  assert.match(await web.words(page), /cannot run from a file on disk.*serve this folder over HTTP/s);
  assert.deepEqual(asked.map((u) => path.basename(new URL(u).pathname)), ["index.html", "page.js", "replay.js"]);
  await page.screenshot({ path: web.shotPath("states", "file.png") });
  await page.close();
});

describe("no WebGL", () => {
  const cases = [
    { name: "turned off in the browser", flags: ["--disable-webgl"] },
    { name: "a context the browser refuses", flags: [], before: () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
      };
    } },
  ];
  for (const c of cases) {
    test(`${c.name}: the page says so in words`, async () => {
      const lone = c.flags.length ? await web.launch(c.flags) : env.browser;
      const page = await web.open(lone, env.server.url, { query: "", before: c.before });
      await web.state(page, "failed");
      assert.equal(await web.words(page), "Kooll needs WebGL, and this browser has it turned off or does not have it.");
      await page.screenshot({ path: web.shotPath("states", `no-webgl-${c.flags.length ? "flag" : "refused"}.png`) });
      // Ending without an error: the words stay, and nothing else runs.
      assert.deepEqual(page.problems.filter((p) => !/WebGL/i.test(p)), []);
      await page.close();
      if (lone !== env.browser) await lone.close();
    });
  }
});

describe("a canvas of 0 x 0", () => {
  const keys = [{ tick: 3100, key: "space" }];
  const squash = () => {
    window.__squash = (on) => { document.getElementById("canvas").style.cssText = on ? "width:0;height:0" : ""; };
    document.addEventListener("DOMContentLoaded", () => window.__squash(true));
  };

  test("from the start and in the middle of a run, and the full picture when it grows back", async () => {
    const ref = web.referenceShots(web.tempDir("zero"), { keys: web.keySpec(keys), ticks: [2000, 8000] });
    const page = await web.open(env.browser, env.server.url, { before: squash });
    await web.state(page, "running");
    const session = new web.Session(page);
    await session.before(1000);
    assert.deepEqual(await page.$eval("#canvas", (c) => [c.width, c.height]), [0, 0]);
    await page.evaluate(() => window.__squash(false));
    const grown = await session.shot(2000, web.shotPath("zero", "grown-2000.png"));
    await session.key(3100, "space");
    await session.before(4000);
    await page.evaluate(() => window.__squash(true));
    await session.before(6000);
    assert.deepEqual(await page.$eval("#canvas", (c) => [c.width, c.height]), [0, 0]);
    await page.evaluate(() => window.__squash(false));
    const back = await session.shot(8000, web.shotPath("zero", "back-8000.png"));
    for (const [shot, tick] of [[grown, 2000], [back, 8000]]) {
      const near = web.alike(shot, ref(tick));
      assert.ok(near >= 0.97, `after 0 x 0, tick ${tick}: ${(near * 100).toFixed(2)}% alike`);
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});

describe("a hidden tab", () => {
  // A pad in the standard layout whose buttons the test holds.
  const pad = () => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
    window.__pad = (button, down) => { buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 }; };
    navigator.getGamepads = () => [{ id: "test pad", index: 0, connected: true, mapping: "standard",
                                      timestamp: performance.now(), axes: [0, 0, 0, 0], buttons: buttons.slice() }];
    let hidden = false;
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    window.__hide = (on) => {
      hidden = on;
      if (on) window.dispatchEvent(new FocusEvent("blur"));
      document.dispatchEvent(new Event("visibilitychange"));
      if (!on) window.dispatchEvent(new FocusEvent("focus"));
    };
  };
  const DOWN = 13;

  test("a pad button and a key held through it press once, presses while away count for nothing, and both press again once let go", async () => {
    // What the player means: one Down, one Up, then later one Down and one Up.
    const meant = [{ tick: 3100, key: "space" }, { tick: 5000, key: "down" }, { tick: 7000, key: "up" },
                   { tick: 12000, key: "down" }, { tick: 15000, key: "up" }];
    const ticks = [9000, 13500, 16500];
    const ref = web.referenceShots(web.tempDir("hidden"), { keys: web.keySpec(meant), ticks });
    const page = await web.open(env.browser, env.server.url, { before: pad });
    await web.state(page, "running");
    const session = new web.Session(page);
    await session.key(3100, "space");
    await session.before(5000);
    await page.evaluate((b) => window.__pad(b, true), DOWN);
    await session.before(7000);
    await page.keyboard.down("ArrowUp");               // held: its key-up comes late
    await session.before(7500);
    await page.evaluate(() => window.__hide(true));
    // Pressed again while the page is away: not the page's to take.
    await session.before(7600);
    await page.evaluate((b) => window.__pad(b, false), DOWN);
    await session.before(7700);
    await page.evaluate((b) => window.__pad(b, true), DOWN);
    await session.before(8000);
    await page.evaluate(() => window.__hide(false));   // the pad still holds Down
    const shots = [await session.shot(9000, web.shotPath("hidden", "held-9000.png"))];
    await session.before(10000);
    await page.evaluate((b) => window.__pad(b, false), DOWN);
    await page.keyboard.up("ArrowUp");
    await session.before(12000);
    await page.evaluate((b) => window.__pad(b, true), DOWN);
    shots.push(await session.shot(13500, web.shotPath("hidden", "pad-again-13500.png")));
    await session.key(15000, "up");
    shots.push(await session.shot(16500, web.shotPath("hidden", "key-again-16500.png")));
    for (const [i, tick] of ticks.entries()) {
      const near = web.alike(shots[i], ref(tick));
      assert.ok(near >= 0.97, `tick ${tick}: ${(near * 100).toFixed(2)}% alike the session the player meant`);
    }
    // Back after a minute hidden: one long frame, which the rules take as any other.
    await page.evaluate(() => window.__hide(true));
    assert.equal(await page.evaluate(() => window.Module._host_web_test_frame(76500)), 1);
    await page.evaluate(() => window.__hide(false));
    session.frame = Math.ceil((76500 * 60) / 1000) + 1;
    await session.shot(78000, web.shotPath("hidden", "after-a-minute.png"));
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});
