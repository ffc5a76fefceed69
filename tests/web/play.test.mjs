// Playing on the test clock: the page's frames against kooll-shot's OpenGL
// frames of the same session, and its sounds against kooll-sim's.
import assert from "node:assert/strict";
import { before, describe, test } from "node:test";

import * as web from "./lib.mjs";

const env = web.forFile();

describe("keys on the title and in a run", () => {
  const keys = [
    { tick: 1500, key: "space" },   // refused: the title's 3 s cooldown
    { tick: 3100, key: "space" },
    { tick: 6000, key: "up" },
    { tick: 9000, key: "down" },
  ];
  // Each picture, and the key whose effect it shows.
  const views = [
    { tick: 2900, what: "the title", key: null },
    { tick: 4000, what: "a run started by Space", key: 3100 },
    { tick: 7500, what: "the outer ring after Up", key: 6000 },
    { tick: 10500, what: "the middle ring after Down", key: 9000 },
  ];

  test("Space after the cooldown starts a run, and Up and Down change the ring", async () => {
    const ticks = views.map((v) => v.tick);
    const ref = web.referenceShots(web.tempDir("keys"), { keys: web.keySpec(keys), ticks });
    const page = await web.open(env.browser, env.server.url);
    await web.state(page, "running");
    const session = new web.Session(page);
    const names = ["title", "run", "ring-up", "ring-down"];
    const shots = views.map((v, i) => ({ tick: v.tick, shot: web.shotPath("keys", `${names[i]}.png`) }));
    await session.play([...keys, ...shots]);
    for (const [i, view] of views.entries()) {
      const near = web.alike(shots[i].shot, ref(view.tick));
      assert.ok(near >= 0.97, `${view.what}: ${(near * 100).toFixed(2)}% alike kooll-shot's`);
      if (view.key === null) continue;
      // The same session without that one key looks clearly different.
      const without = web.referenceShots(web.tempDir("keys-without"),
        { keys: web.keySpec(keys.filter((k) => k.tick !== view.key)), ticks: [view.tick] });
      const far = web.alike(shots[i].shot, without(view.tick));
      console.log(`${view.what}: ${(near * 100).toFixed(2)}% alike, ${(far * 100).toFixed(2)}% without its key`);
      assert.ok(1 - far > 5 * (1 - near) && 1 - far > 0.002, `${view.what}: the key made no difference`);
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});

describe("a scripted session", () => {
  // A run started after the cooldown, rings changed both ways, holes hit, a
  // second run after the first one ended.
  const keys = [
    { tick: 1500, key: "space" },   // refused: still in the cooldown
    { tick: 3100, key: "space" },
    { tick: 6000, key: "up" },
    { tick: 9000, key: "down" },
    { tick: 9500, key: "down" },
    { tick: 15500, key: "up" },
    { tick: 35000, key: "space" },
  ];
  const ticks = [1000, 2000, 4000, 6500, 8000, 10000, 12000, 16000, 20000, 25000, 30000, 36000, 40000];

  test("every frame is at least 97% alike kooll-shot's, and the sounds come as kooll-sim's", async () => {
    const ref = web.referenceShots(web.tempDir("session"), { keys: web.keySpec(keys), ticks });
    const page = await web.open(env.browser, env.server.url);
    await web.state(page, "running");
    const session = new web.Session(page);
    const shots = ticks.map((tick) => ({ tick, shot: web.shotPath("session", `web-${tick}.png`) }));
    await session.play([...keys, ...shots]);
    const last = ticks.at(-1);
    const heard = await page.evaluate(() => window.__koollSounds);
    // Started by the first key press, as the browsers' autoplay rule wants.
    assert.equal(await page.evaluate(() => window.Module.koollSounds.context.state), "running");

    const figures = shots.map(({ tick, shot }) => ({ tick, alike: web.alike(shot, ref(tick)) }));
    console.log(`alike: ${figures.map((f) => `${f.tick}:${(f.alike * 100).toFixed(2)}%`).join(" ")}`);
    for (const f of figures) assert.ok(f.alike >= 0.97, `tick ${f.tick}: ${(f.alike * 100).toFixed(2)}% alike`);

    const wanted = web.referenceSounds(web.keySpec(keys), last);
    assert.ok(wanted.length > 20 && new Set(wanted.map((s) => s.slot)).size === 5, "the session plays all five sounds");
    assert.deepEqual(heard.map(({ tick, slot }) => ({ tick, slot })), wanted);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});

describe("sound", () => {
  const keys = [
    { tick: 3100, key: "space" },
    { tick: 6000, key: "up" },
    { tick: 9000, key: "down" },
    { tick: 9500, key: "down" },
    { tick: 15500, key: "up" },
  ];

  test("a new sound cuts off the one still playing at once, and leaves one that has ended alone", async () => {
    const page = await web.open(env.browser, env.server.url);
    await web.state(page, "running");
    const session = new web.Session(page);
    await session.play(keys.filter((k) => k.tick < 10000));
    await session.before(10000);
    // Real time for the last sound to play out on the audio clock, so that
    // the next one finds nothing playing.
    const waited = await page.evaluate(() => window.__koollAudio.filter((e) => e.call === "start").at(-1));
    await page.waitForFunction((end) => window.Module.koollSounds.context.currentTime > end,
      { timeout: 5000 }, waited.at + waited.duration + 0.05);
    await session.play(keys.filter((k) => k.tick >= 10000));
    await session.before(20000);
    const log = await page.evaluate(() => window.__koollAudio);
    const starts = log.filter((e) => e.call === "start");
    assert.ok(starts.length >= 10, `${starts.length} sounds`);

    let cut = 0;
    const ended = [];
    for (let k = 1; k < starts.length; k += 1) {
      const [first, second] = [starts[k - 1], starts[k]];
      const stops = log.filter((e) => e.call === "stop" && e.source === first.source);
      const what = `sound ${first.source} (tick ${first.tick}, ${first.duration.toFixed(3)} s) then ${second.source} (tick ${second.tick})`;
      if (second.at < first.at + first.duration) {
        // Stopped in the frame that starts the second, and at once, not later.
        cut += 1;
        assert.equal(stops.length, 1, `${what}: stopped ${stops.length} times`);
        assert.equal(stops[0].tick, second.tick, `${what}: stopped at tick ${stops[0].tick}`);
        assert.ok(stops[0].args.length === 0 || stops[0].args[0] <= stops[0].at, `${what}: stop(${stops[0].args})`);
      } else {
        ended.push(first.source);
        for (const stop of stops) assert.ok(stop.at >= first.at + first.duration, `${what}: cut before its end`);
      }
    }
    console.log(`sounds: ${starts.length}, ${cut} cut off by the next, ${ended.length} played out`);
    assert.ok(cut >= 5, `only ${cut} sounds were still playing when the next came`);
    assert.ok(ended.includes(waited.source), `sound ${waited.source} was let play out, yet counts as cut off`);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});
