// Ending a game and starting another without a reload, and the picture laid
// out again for every new size of the window.
import assert from "node:assert/strict";
import { before, describe, test } from "node:test";

import * as web from "./lib.mjs";

const env = web.forFile();

describe("the end of a game", () => {
  const fresh = [{ tick: 3100, key: "space" }];
  const ticks = [1000, 4000];

  for (const key of ["Escape", "KeyQ"]) {
    test(`${key} ends the game, the page says so, and Play again starts a game from the start`, async () => {
      const ref = web.referenceShots(web.tempDir("again"), { keys: web.keySpec(fresh), ticks });
      const page = await web.open(env.browser, env.server.url);
      await web.state(page, "running");
      const first = new web.Session(page);
      await first.play([{ tick: 3100, key: "space" }, { tick: 6000, key: "up" }]);
      await first.key(8000, key);
      assert.equal(await first.before(9000), false, "frames went on after the quit key");
      assert.equal(await page.evaluate(() => document.body.dataset.state), "ended");
      assert.equal(await web.words(page), "The game has ended.");
      assert.equal(await web.offersRestart(page), true);
      await page.screenshot({ path: web.shotPath("states", `ended-${key}.png`) });

      await page.click("#again");
      await web.state(page, "running");
      assert.equal(await web.words(page), "");
      assert.equal(await web.offersRestart(page), false);
      // Ticks and state from the program's start again: kooll-shot's pictures.
      const second = new web.Session(page);
      for (const tick of ticks) {
        if (tick > 3100) await second.key(3100, "space");
        const shot = await second.shot(tick, web.shotPath("again", `${key}-${tick}.png`));
        const near = web.alike(shot, ref(tick));
        assert.ok(near >= 0.97, `after Play again, tick ${tick}: ${(near * 100).toFixed(2)}% alike`);
      }
      assert.deepEqual(page.problems, []);
      await page.close();
    });
  }

  test("on the page's own clock too: Escape, then Play again, and the title comes back", async () => {
    const page = await web.open(env.browser, env.server.url, { query: "" });
    await web.state(page, "running");
    await page.keyboard.press("Escape");
    await web.state(page, "ended");
    await page.click("#again");
    await web.state(page, "running");
    await new Promise((resolve) => setTimeout(resolve, 500));
    await page.screenshot({ path: web.shotPath("states", "restarted.png") });
    // The title again: kooll-shot's title at some tick of its first 3 s.
    const ref = web.referenceShots(web.tempDir("restarted"), { ticks: [300, 600, 900, 1200] });
    const best = Math.max(...[300, 600, 900, 1200].map((t) => web.alike(web.shotPath("states", "restarted.png"), ref(t))));
    assert.ok(best >= 0.75, `the restarted page shows no title (${(best * 100).toFixed(1)}% at best)`);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});

describe("a new size", () => {
  test("every new viewport and pixel ratio lays the picture out for the canvas's real pixels", async () => {
    // [CSS width, CSS height, pixel ratio, tick]: the canvas has width x ratio pixels.
    const sizes = [[640, 480, 1, 1000], [1280, 720, 1, 2000], [640, 360, 2, 2500], [800, 600, 1, 2900], [640, 480, 1, 3300]];
    const page = await web.open(env.browser, env.server.url);
    await web.state(page, "running");
    const session = new web.Session(page);
    for (const [width, height, ratio, tick] of sizes) {
      await page.setViewport({ width, height, deviceScaleFactor: ratio });
      const size = `${width * ratio}x${height * ratio}`;
      const ref = web.referenceShots(web.tempDir(`size-${size}`), { size, ticks: [tick] });
      const shot = await session.shot(tick, web.shotPath("resize", `${size}-${tick}.png`));
      const near = web.alike(shot, ref(tick));
      console.log(`${width}x${height} at ratio ${ratio}: ${(near * 100).toFixed(2)}% alike kooll-shot at ${size}`);
      assert.ok(near >= 0.97, `${width}x${height} at ratio ${ratio}: ${(near * 100).toFixed(2)}% alike`);
      assert.deepEqual(await page.$eval("#canvas", (c) => [c.width, c.height]), [width * ratio, height * ratio]);
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});
