// Playing without a keyboard: whole runs started and steered by taps on a
// phone and by clicks of a mouse, to a game over and back to the title; the
// prompt that names the way; and every text of the title whole and apart on
// the screens of phones and tablets.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import * as web from "./lib.mjs";

const env = web.forFile();

const PHONE = { width: 390, height: 844, scale: 3 };

// A touch screen as Chromium's device emulation makes one.
async function openTouch(browser, url, { width, height, scale }) {
  const page = await web.open(browser, url, { width, height, scale });
  await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  return page;
}

// The upper or lower part of the screen, in CSS pixels.
const spot = async (page, half) => {
  const { innerWidth: w, innerHeight: h } = await page.evaluate(() => ({ innerWidth, innerHeight }));
  return { x: Math.round(w / 2), y: Math.round(half === "upper" ? h * 0.25 : h * 0.75) };
};

// The page's own controls (full screen, replays) are not the game's texts.
const hideControl = (page) => page.$$eval("#full, #replay", (all) => all.forEach((b) => { b.style.visibility = "hidden"; }));

// Plays a whole game with `press(half)` as the only input: refused in the
// cooldown, started after it, steered both ways, then steered each second
// until the game is over, and on to the title with the scores.
async function wholeGame(page, press) {
  const session = new web.Session(page);
  // Each step: a press at one tick, then figures read at the next (3 a run
  // on, 4 the lane chosen), each with what it must be.
  const steps = [
    [1500, "lower", 2000, [[3, 0, "a press in the title's cooldown started a run"]]],
    [3100, "lower", 3200, [[3, 1, "the press after the cooldown started no run"],
                           [4, 1, "the press that started the run also steered it"]]],
    [5000, "upper", 5100, [[4, 2, "the upper part did not choose the outer ring"]]],
    [7000, "lower", 7100, [[4, 1, "the lower part did not choose the ring inside"]]],
  ];
  for (const [at, half, then, checks] of steps) {
    await session.before(at);
    await press(half);
    await session.before(then);
    for (const [figure, want, why] of checks) assert.equal(await web.figure(page, figure), want, why);
  }
  let tick = 7100;
  const halves = ["lower", "upper"];
  while ((await web.figure(page, 5)) === -1) {
    assert.ok(tick < 600000, "no game over in ten minutes");
    await press(halves[(tick / 1000) % 2 | 0]);
    tick += 1000;
    await session.before(tick);
  }
  assert.equal(await web.figure(page, 3), 0, "the game is over but a run is on");
  // The title with both scores once the count is done, and a new run from it.
  tick += 12000;
  await session.before(tick);
  const title = await session.shot(tick, web.shotPath("touch", `title-after-${Date.now()}.png`));
  await press("upper");
  await session.before(tick + 200);
  assert.equal(await web.figure(page, 3), 1, "the title after the game over started no run");
  return { session, title, tick: tick + 200 };
}

describe("a mouse only", () => {
  test("clicks play a whole game the same, and the prompt still names Space", async () => {
    const page = await web.open(env.browser, env.server.url, { width: 1280, height: 720 });
    await web.state(page, "running");
    await hideControl(page);
    const click = async (half) => {
      const { x, y } = await spot(page, half);
      await page.mouse.click(x, y);
    };
    const { title } = await wholeGame(page, click);
    await page.close();
    // The prompt as wide as kooll-shot's, whose prompt names SPACE.
    const found = web.findTexts(title);
    assert.equal(found.texts.length, 6, `texts on the title: ${JSON.stringify(found.texts)}`);
    const ref = web.referenceShots(web.tempDir("mouse"), { size: "1280x720", ticks: [3500] });
    const keys = web.findTexts(ref(3500)).texts.at(-1);
    const prompt = found.texts.at(-1);
    assert.ok(Math.abs((prompt[2] - prompt[0]) - (keys[2] - keys[0])) <= 2,
      `the prompt after clicks is ${prompt[2] - prompt[0]} pixels wide, kooll-shot's ${keys[2] - keys[0]}`);
  });
});

describe("small screens", () => {
  // The prompt is the lowest text; after a touch it says TAP, not SPACE.
  const promptWidth = (found) => {
    const prompt = found.texts.at(-1);
    return prompt[2] - prompt[0] + 1;
  };

  test("a phone plays a whole game by taps, and upright, on its side and on a tablet every text is whole and apart", async () => {
    const page = await openTouch(env.browser, env.server.url, PHONE);
    await web.state(page, "running");
    const tap = async (half) => {
      const { x, y } = await spot(page, half);
      await page.touchscreen.tap(x, y);
    };
    const { session } = await wholeGame(page, tap);
    // Back to the title of a fresh game over: the run just started is lost on purpose.
    let tick = session.frame * 1000 / 60;
    while ((await web.figure(page, 3)) === 1) {
      tick += 1000;
      await session.before(tick);
    }
    tick += 12000;
    const sizes = [[390, 844, 3], [844, 390, 3], [768, 1024, 2], [1280, 720, 1]];
    const widths = [];
    await hideControl(page);
    for (const [width, height, scale] of sizes) {
      await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
      tick += 500;
      const file = await session.shot(tick, web.shotPath("touch", `title-${width}x${height}.png`));
      const found = web.findTexts(file);
      const what = `${width}x${height}: ${JSON.stringify(found.texts)} logo ${JSON.stringify(found.logo)}`;
      assert.equal(found.width, width * scale, what);
      // Prompt, credit, version, frame rate, high and last score.
      assert.equal(found.texts.length, 6, `six texts apart at ${what}`);
      assert.ok(found.logo, `no logo at ${what}`);
      for (const [i, box] of found.texts.entries()) {
        assert.ok(box[0] > 0 && box[1] > 0 && box[2] < found.width - 1 && box[3] < found.height - 1,
          `text ${i} is cut by the edge at ${what}`);
        assert.ok(!web.meet(box, found.logo), `text ${i} meets the logo at ${what}`);
        for (const other of found.texts.slice(i + 1)) assert.ok(!web.meet(box, other), `texts meet at ${what}`);
      }
      widths.push(promptWidth(found) / found.width);
    }
    // A keyboard's prompt at the same size is wider by the two letters SPACE has over TAP.
    const keys = await web.open(env.browser, env.server.url, { width: 1280, height: 720 });
    await web.state(keys, "running");
    const keySession = new web.Session(keys);
    await hideControl(keys);
    const keyTitle = web.findTexts(await keySession.shot(3500, web.shotPath("touch", "title-keys-1280x720.png")));
    const ratio = widths.at(-1) / (promptWidth(keyTitle) / keyTitle.width);
    console.log(`prompt after a touch / after keys: ${ratio.toFixed(3)}`);
    assert.ok(ratio > 0.8 && ratio < 0.95, `the prompt after a touch is ${ratio.toFixed(3)} of the keys' one`);
    assert.deepEqual(page.problems, []);
    await keys.close();
    await page.close();
  });
});
