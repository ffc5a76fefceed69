// The page around the game: what it says while the game loads, when it
// cannot run or has ended, the offer to play again, full screen, the screen
// kept awake during a run, the hint to click a page embedded in another, the
// lost picture, the offline copy, and the game's own code, loaded last.
"use strict";
(function () {
  var note = document.getElementById("note");
  var words = document.getElementById("words");
  var stuck = document.getElementById("stuck");
  var bar = document.getElementById("bar");
  var again = document.getElementById("again");
  var reload = document.getElementById("reload");
  var focusHint = document.getElementById("focus");
  var full = document.getElementById("full");
  var canvas = document.getElementById("canvas");

  // The states the web host tells the page (host/web/web_host.h).
  var RUNNING = 0, ENDED = 1, FAILED = 2;
  // Quiet this long while downloading, and the page says the download stalled.
  var STALL_MS = 5000;
  // A lost picture not back after this long is given up on.
  var LOST_MS = 5000;

  var WORDS = {
    loading: "Kooll is loading…",
    stalled: "The download of Kooll has stalled. It goes on by itself if the connection comes back; " +
             "reloading the page may help.",
    download: "Kooll could not be downloaded. Check the connection and reload the page.",
    noWasm: "Kooll needs WebAssembly, and this browser has it turned off or does not have it.",
    noWebgl: "Kooll needs WebGL, and this browser has it turned off or does not have it.",
    file: "Kooll cannot run from a file on disk: serve this folder over HTTP " +
          "(make serve) and open the address it prints.",
    ended: "The game has ended.",
    error: "Kooll stopped after an error.",
    lost: "The picture has gone for a moment (the browser took the graphics away). Waiting for it to come back…",
    gone: "The picture did not come back. Reload the page to play on.",
  };

  // `offer` is "again", "reload" or nothing; `progress` a share in 0..1, or
  // null for a bar that moves without knowing how far.
  function show(state, text, offer, progress) {
    document.body.setAttribute("data-state", state);
    words.textContent = text;
    if (stuck.parentNode) stuck.parentNode.removeChild(stuck);
    note.hidden = !text;
    again.hidden = offer !== "again";
    reload.hidden = offer !== "reload";
    bar.hidden = progress === undefined;
    if (progress === null) bar.removeAttribute("value");
    else if (progress !== undefined) bar.value = progress;
    if (offer === "again") again.focus();
    if (offer === "reload") reload.focus();
    showControls();
  }

  // What the browser lacks, in words, before anything else runs.
  function lacking() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") return WORDS.noWasm;
    var probe = document.createElement("canvas");
    var gl = null;
    try { gl = probe.getContext("webgl") || probe.getContext("experimental-webgl"); } catch (e) { gl = null; }
    if (!gl) return WORDS.noWebgl;
    var lose = gl.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();   // the probe's context is not kept
    return null;
  }

  // The download's watchdog: each sign of progress starts its count again.
  var loading = { done: false, timer: 0, share: null };
  function progressed(share) {
    if (loading.done) return;
    if (share !== undefined) loading.share = share;
    if (document.body.getAttribute("data-state") !== "loading" || bar.hidden)
      show("loading", WORDS.loading, null, loading.share);
    else if (loading.share !== null) bar.value = loading.share;
    clearTimeout(loading.timer);
    loading.timer = setTimeout(function () {
      if (!loading.done) show("stalled", WORDS.stalled, "reload", loading.share);
    }, STALL_MS);
  }
  function downloadFailed() {
    if (loading.done) return;
    loading.done = true;
    clearTimeout(loading.timer);
    show("failed", WORDS.download, "reload");
  }
  function downloaded() {
    loading.done = true;
    clearTimeout(loading.timer);
  }

  // kooll.wasm, its progress for the bar and the watchdog, checked to be
  // WebAssembly at all before it is compiled. A request rather than a fetch:
  // its load comes only once the whole answer is in, so nothing of the
  // download is left open for the browser to cancel later.
  function fetchCode(imports, receive) {
    var request = new XMLHttpRequest();
    request.open("GET", "kooll.wasm");
    request.responseType = "arraybuffer";
    request.onprogress = function (event) {
      // A gzipped answer counts its packed bytes: the bar only moves then.
      progressed(event.lengthComputable && event.total ? Math.min(event.loaded / event.total, 1) : null);
    };
    request.onerror = request.onabort = request.ontimeout = downloadFailed;
    request.onload = function () {
      var buffer = request.response;
      if (request.status < 200 || request.status > 299 || !buffer) {
        downloadFailed();
        return;
      }
      var head = new Uint8Array(buffer, 0, Math.min(8, buffer.byteLength));
      var magic = [0, 0x61, 0x73, 0x6d, 1, 0, 0, 0];
      if (head.length < 8 || magic.some(function (b, i) { return head[i] !== b; })) {
        downloadFailed();
        return;
      }
      WebAssembly.instantiate(buffer, imports).then(function (result) {
        downloaded();
        receive(result.instance, result.module);
      }, downloadFailed);
    };
    request.send();
    return {};
  }

  window.koollPage = {
    say: function (state, text) {
      if (state === RUNNING) {
        show("running", "", null);
        keepOffline();
      }
      else if (state === ENDED) show("ended", WORDS.ended, "again");
      else if (state === FAILED) show("failed", text, null);
    },
    playing: function (on) { playing(on); },
    picture: function (lost) { picture(lost); },
  };

  // Full screen from the page's own control; a phone turns to landscape
  // where the browser allows it. The control shows on the title only.
  var inRun = false;
  function showControls() {
    var enabled = document.fullscreenEnabled && document.body.getAttribute("data-state") === "running";
    full.hidden = !enabled || inRun;
  }
  function fullScreen() {
    canvas.focus();   // Space is the game's again, not the button's
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
      return;
    }
    document.documentElement.requestFullscreen({ navigationUI: "hide" }).then(function () {
      var phone = window.matchMedia && matchMedia("(pointer: coarse)").matches;
      if (phone && screen.orientation && screen.orientation.lock)
        screen.orientation.lock("landscape").catch(function () {});
    }).catch(function () {});
  }

  // The screen stays awake during a run where the browser offers a wake lock;
  // a hidden page loses it, and it is asked for again on the way back.
  var wake = null;
  function keepAwake() {
    if (!inRun || wake || !navigator.wakeLock || document.hidden) return;
    navigator.wakeLock.request("screen").then(function (lock) {
      if (!inRun) { lock.release().catch(function () {}); return; }
      wake = lock;
      lock.addEventListener("release", function () { if (wake === lock) wake = null; });
    }).catch(function () {});
  }
  function playing(on) {
    inRun = on;
    showControls();
    if (on) keepAwake();
    else if (wake) { var lock = wake; wake = null; lock.release().catch(function () {}); }
  }

  // The picture lost and waited for; not back in time, the page offers a reload.
  var lostTimer = 0;
  function picture(lost) {
    clearTimeout(lostTimer);
    if (!lost) {
      if (document.body.getAttribute("data-state") === "lost") show("running", "", null);
      return;
    }
    show("lost", WORDS.lost, null);
    lostTimer = setTimeout(function () { show("gone", WORDS.gone, "reload"); }, LOST_MS);
  }

  // Inside another page's frame the keys reach the game only once the frame
  // has the focus: until then the page says so, and the first click gives it.
  function frameFocus() {
    var framed;
    try { framed = window.self !== window.top; } catch (e) { framed = true; }
    if (!framed) return;
    function hint() { focusHint.hidden = document.hasFocus(); }
    function take(event) {
      event.preventDefault();
      window.focus();
      canvas.focus();
      focusHint.hidden = true;
    }
    focusHint.addEventListener("pointerdown", take);
    focusHint.addEventListener("click", take);
    window.addEventListener("focus", hint);
    window.addEventListener("blur", function () { focusHint.hidden = false; });
    hint();
  }

  // The page's files kept for playing offline, once the game has loaded (its
  // own download goes first).
  var kept = false;
  function keepOffline() {
    if (kept || !("serviceWorker" in navigator) || !window.isSecureContext) return;
    kept = true;
    navigator.serviceWorker.register("sw.js").catch(function () {});
  }

  function loadGame() {
    window.Module = {
      canvas: canvas,
      instantiateWasm: function (imports, receive) {
        ran = true;
        progressed();
        return fetchCode(imports, receive);
      },
      onAbort: function () { show("failed", WORDS.error, "reload"); },
    };
    var ran = false;
    var script = document.createElement("script");
    script.src = "kooll.js";
    script.onerror = downloadFailed;
    // A script that loaded yet never asked for its WebAssembly was no code of ours.
    script.onload = function () { if (!ran) downloadFailed(); };
    progressed(null);
    document.body.appendChild(script);
  }

  again.addEventListener("click", function () {
    show("starting", "", null);
    canvas.focus();
    window.Module._host_web_restart();
  });
  reload.addEventListener("click", function () { location.reload(); });
  full.addEventListener("click", fullScreen);
  document.addEventListener("fullscreenchange", showControls);
  document.addEventListener("visibilitychange", keepAwake);

  // A browser loads no WebAssembly from a file on disk.
  if (location.protocol === "file:") {
    show("file", WORDS.file, null);
    return;
  }
  var missing = lacking();
  if (missing) {
    show("failed", missing, null);
    return;
  }
  // The script runs: the HTML's own hint that it might not goes.
  if (stuck.parentNode) stuck.parentNode.removeChild(stuck);
  frameFocus();
  loadGame();
})();
