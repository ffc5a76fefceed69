// What the page says when its code does not arrive as it should: missing,
// cut off, garbage, a web page in its place, a download that stalls, a
// browser without WebAssembly, and a page script that never runs. Each has
// its own words, and none claims the game stopped after an error.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

import * as web from "./lib.mjs";

const LOADING = "Kooll is loading…";
const FAILED = "Kooll could not be downloaded. Check the connection and reload the page.";
const STALLED = /^The download of Kooll has stalled\./;
const NO_WASM = "Kooll needs WebAssembly, and this browser has it turned off or does not have it.";

const file = (name) => fs.readFileSync(path.join(web.WEB_DIR, name));
const HTML = "<!doctype html><html><head><title>Not found</title></head><body><h1>Page not found</h1></body></html>";

function send(response, body, type, length = body.length) {
  response.writeHead(200, { "content-type": type, "content-length": String(length), "cache-control": "no-store" });
}

// Each case: which file is answered how, and what the page then shows.
const cases = [
  { name: "kooll.wasm missing (404)", file: "kooll.wasm", answer: (r) => r.writeHead(404).end(), state: "failed", words: FAILED },
  { name: "kooll.js missing (404)", file: "kooll.js", answer: (r) => r.writeHead(404).end(), state: "failed", words: FAILED },
  { name: "kooll.wasm cut off half way", file: "kooll.wasm", answer: (r) => {
    const body = file("kooll.wasm");
    send(r, body, "application/wasm");
    r.write(body.subarray(0, body.length >> 1), () => r.socket.destroy());
  }, state: "failed", words: FAILED },
  { name: "kooll.js cut off half way", file: "kooll.js", answer: (r) => {
    const body = file("kooll.js");
    send(r, body, "text/javascript");
    r.write(body.subarray(0, body.length >> 1), () => r.socket.destroy());
  }, state: "failed", words: FAILED },
  { name: "kooll.wasm garbage", file: "kooll.wasm", answer: (r) => {
    const body = Buffer.from(Array.from({ length: 4096 }, (_, i) => (i * 151 + 7) & 255));
    send(r, body, "application/wasm");
    r.end(body);
  }, state: "failed", words: FAILED },
  { name: "kooll.wasm garbage after a good start", file: "kooll.wasm", answer: (r) => {
    const body = Buffer.concat([file("kooll.wasm").subarray(0, 8), Buffer.alloc(4096, 0xa5)]);
    send(r, body, "application/wasm");
    r.end(body);
  }, state: "failed", words: FAILED },
  { name: "an HTML page for kooll.wasm", file: "kooll.wasm", answer: (r) => {
    send(r, Buffer.from(HTML), "text/html");
    r.end(HTML);
  }, state: "failed", words: FAILED },
  { name: "an HTML page for kooll.js", file: "kooll.js", answer: (r) => {
    send(r, Buffer.from(HTML), "text/html");
    r.end(HTML);
  }, state: "failed", words: FAILED },
  { name: "kooll.wasm stalled after its first bytes", file: "kooll.wasm", answer: (r) => {
    const body = file("kooll.wasm");
    send(r, body, "application/wasm");
    r.write(body.subarray(0, 1024));   // and nothing more
  }, loading: true, state: "stalled", words: STALLED, wait: 12000 },
  { name: "no WebAssembly in the browser", before: () => { delete window.WebAssembly; }, state: "failed", words: NO_WASM },
  { name: "page.js missing: the page's own words stay", file: "page.js", answer: (r) => r.writeHead(404).end(),
    state: "loading", words: LOADING, stuck: true },
];

for (const c of cases) {
  test(`${c.name}: "${c.words}"`, async () => {
    const server = await web.serve({ answer: (name, request, response) => {
      if (name !== c.file) return false;
      c.answer(response);
      return true;
    } });
    const browser = await web.launch();
    const page = await browser.newPage();
    const problems = [];
    page.on("pageerror", (error) => problems.push(error.message));
    await page.setViewport({ width: 640, height: 480 });
    if (c.before) await page.evaluateOnNewDocument(c.before);
    await page.goto(server.url, { waitUntil: "domcontentloaded" });
    const noteWords = () => page.$eval("#words", (p) => p.textContent);
    if (c.loading) {
      // Loading words and a bar first, while the download goes on.
      await page.waitForFunction(() => document.getElementById("bar").checkVisibility(), { timeout: 4000 });
      assert.equal(await page.evaluate(() => document.body.dataset.state), "loading");
      assert.equal(await noteWords(), LOADING);
    }
    if (c.stuck) {
      // The words of the HTML itself, and after a while the hint that the script did not run.
      await page.waitForFunction(() => document.getElementById("stuck")?.checkVisibility({ opacityProperty: true }),
        { timeout: 15000 });
    } else {
      await web.state(page, c.state, c.wait || 10000);
    }
    const said = await noteWords();
    await page.screenshot({ path: web.shotPath("download", `${c.name.replace(/[^a-z0-9]+/gi, "-")}.png`) });
    if (c.words instanceof RegExp) assert.match(said, c.words);
    else assert.equal(said, c.words);
    assert.equal(await page.evaluate(() => document.body.dataset.state), c.state);
    assert.doesNotMatch(said, /stopped after an error/);
    if (c.state === "failed" && c.words === FAILED) {
      assert.equal(await page.$eval("#reload", (b) => b.checkVisibility()), true, "no reload offered");
    }
    await page.close();
    await browser.close();
    await server.close();
  });
}

test("a stalled download that picks up again goes on to the title", async () => {
  let resume = null;
  const server = await web.serve({ answer: (name, request, response) => {
    if (name !== "kooll.wasm" || resume) return false;
    const body = file("kooll.wasm");
    send(response, body, "application/wasm");
    response.write(body.subarray(0, 1024));
    resume = () => response.end(body.subarray(1024));
    return true;
  } });
  const browser = await web.launch();
  const page = await browser.newPage();
  await page.goto(server.url, { waitUntil: "domcontentloaded" });
  await web.state(page, "stalled", 12000);
  resume();
  await web.state(page, "running");
  await page.waitForFunction(() => performance.getEntriesByName("kooll-first-frame").length > 0, { timeout: 5000 });
  assert.equal(await web.words(page), "");
  await page.close();
  await browser.close();
  await server.close();
});
