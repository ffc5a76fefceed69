// Replays on the page: a recording from koollwgl chosen on the page plays
// back to its final hash, a damaged file gets its verdict in words, and after
// a game over "Save replay" downloads a run that plays back on the page and
// in the native kooll-sim.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";

import * as web from "./lib.mjs";

const env = web.forFile();
const TOP = path.resolve(import.meta.dirname, "../..");
const SESSION = path.join(TOP, "tests/replays/session.kr");
const SESSION_HASH = fs.readFileSync(path.join(TOP, "tests/replays/session.hash"), "utf8").trim();
const DAMAGED = path.join(TOP, "tests/fuzz/corpus/fuzz_replay_reader/bit_flipped");

// Chooses a file on the page (or drops it on the page) and runs the
// playback's frames until its verdict.
async function playFile(page, file, { drop = false } = {}) {
  if (drop) {
    const bytes = Array.from(fs.readFileSync(file));
    await page.evaluate((data) => {
      const dropped = new DataTransfer();
      dropped.items.add(new File([new Uint8Array(data)], "dropped.kreplay"));
      document.getElementById("canvas").dispatchEvent(
        new DragEvent("drop", { dataTransfer: dropped, bubbles: true, cancelable: true }));
    }, bytes);
  } else {
    const input = await page.$("#replay-file");
    await input.uploadFile(file);
  }
  await page.waitForFunction(() => document.body.dataset.replayStatus === "playing");
  // The game starts again in an animation frame of its own.
  await page.waitForFunction(() => window.koollReplay.pending === null);
  return page.evaluate(() => {
    for (let n = 0; n < 100000 && window.koollReplay.status === null; ++n) window.Module._host_web_test_frame(0);
    return { status: window.koollReplay.status, words: document.getElementById("replay-verdict").textContent };
  });
}

describe("replays on the page", () => {
  test("a session recorded by koollwgl plays back to the same final hash", async () => {
    const page = await web.open(env.browser, env.server.url);
    await web.state(page, "running");
    const result = await playFile(page, SESSION);
    console.log(`     page: ${result.words}`);
    assert.equal(result.status, 0);
    assert.match(result.words, /^The replay matched the recording at every checkpoint\./);
    assert.ok(result.words.includes(`final hash ${SESSION_HASH}`), result.words);
    assert.equal(await page.evaluate(() => document.body.dataset.replayStatus), "0");
    await page.screenshot({ path: web.shotPath("replay", "matched.png") });
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test("a damaged file dropped on the page gets one verdict in words and status 5", async () => {
    const page = await web.open(env.browser, env.server.url);
    await web.state(page, "running");
    const result = await playFile(page, DAMAGED, { drop: true });
    assert.equal(result.status, 5);
    assert.match(result.words, /^The replay file cannot be read\. \(cannot be read: a block's checksum does not match/);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test("after a game over, Save replay downloads the run, which plays back on the page and in kooll-sim", async () => {
    const page = await web.open(env.browser, env.server.url);
    await web.state(page, "running");
    assert.equal(await page.$eval("#save-replay", (a) => a.hidden), true);
    const session = new web.Session(page);
    await session.play([{ tick: 3100, key: "space" }, { tick: 5000, key: "up" }, { tick: 9000, key: "down" }]);
    // Riding on, the holes end the run within 40 s.
    await session.before(42000);
    await page.waitForFunction(() => !document.getElementById("save-replay").hidden, { timeout: 20000 });
    await page.screenshot({ path: web.shotPath("replay", "save-offered.png") });
    // The link downloads as a person's click does, into a folder of the test's own.
    const downloads = web.tempDir("replay-downloads");
    const cdp = await page.createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    await page.click("#save-replay");
    const saved = path.join(downloads, "kooll.kreplay");
    // Chromium writes the download under another name and renames it when it is whole.
    for (let i = 0; i < 400 && !fs.existsSync(saved); ++i) await new Promise((resolve) => setTimeout(resolve, 50));
    assert.ok(fs.existsSync(saved), "Save replay downloaded nothing");
    const bytes = fs.readFileSync(saved);
    assert.equal(bytes.subarray(0, 15).toString(), "kooll replay 1\n");

    const sim = spawnSync(process.env.KOOLL_SIM, ["--replay", saved], { encoding: "utf8" });
    console.log(`     kooll-sim: ${sim.stdout.trim()} / ${sim.stderr.trim()}`);
    assert.equal(sim.status, 0, sim.stderr);
    assert.match(sim.stdout, /^reason=lives /);
    const hash = /final hash ([0-9a-f]{16})/.exec(sim.stderr)[1];

    const result = await playFile(page, saved);
    assert.equal(result.status, 0, result.words);
    assert.ok(result.words.includes(`final hash ${hash}`), result.words);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});
