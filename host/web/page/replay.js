// The page's replays: a "Save replay" link once a run has ended, which
// downloads the last recorded session, and a replay file dropped on the page
// or chosen, which the game plays back; the verdict is shown in words (and
// kept in body[data-replay-status] and window.koollReplay for tests).
"use strict";
(function () {
  var panel = document.createElement("div");
  panel.id = "replay";
  panel.innerHTML =
    '<a id="save-replay" download="kooll.kreplay" href="#" hidden>Save replay</a>' +
    '<label id="choose-replay">Play a replay\u2026<input id="replay-file" type="file"></label>' +
    '<p id="replay-verdict" role="status"></p>';
  var style = document.createElement("style");
  // A small corner of the page, faint until pointed at, so the game's own texts stay readable.
  style.textContent =
    "#replay { position: fixed; right: 0.4em; bottom: 2.6em; max-width: 20em; display: flex;" +
    " flex-direction: column; align-items: flex-end; gap: 0.2em; color: #ddd; font: 12px/1.3 sans-serif;" +
    " text-align: right; opacity: 0.55; }" +
    "#replay:hover, #replay:focus-within { opacity: 1; }" +
    "#replay a, #replay label { color: #9cf; cursor: pointer; text-decoration: underline; }" +
    "#replay a[hidden] { display: none; }" +
    "#replay input { position: absolute; width: 1px; height: 1px; opacity: 0; }" +
    "#replay p { margin: 0; padding: 0.3em 0.5em; background: rgba(0, 0, 0, 0.7); color: #fff; }" +
    "#replay p:empty { display: none; }";
  document.head.appendChild(style);
  document.body.appendChild(panel);
  var save = document.getElementById("save-replay");
  var choose = document.getElementById("replay-file");
  var verdict = document.getElementById("replay-verdict");

  var WORDS = {
    0: "The replay matched the recording at every checkpoint.",
    3: "The replay differs from the recording.",
    4: "The replay file is cut off; what it holds matched.",
    5: "The replay file cannot be read.",
  };

  var replay = (window.koollReplay = {
    pending: null,   // a file to play when the game starts again
    file: null,      // the file being played, read by the game through host/web/web_replay.cpp
    at: 0,
    lines: [],       // the game's verdict lines of the last playback
    status: null,
    line: function (text) {
      replay.lines.push(text);
      if (window.console) console.log(text);
    },
    done: function (status) {
      replay.status = status;
      replay.file = null;
      var detail = replay.lines.length ? replay.lines[replay.lines.length - 1].replace(/^replay: /, "") : "";
      verdict.textContent = (WORDS[status] || "The replay ended with status " + status + ".") +
        (detail ? " (" + detail + ")" : "");
      document.body.setAttribute("data-replay-status", String(status));
    },
    play: function (bytes) {
      replay.pending = new Uint8Array(bytes);
      replay.lines = [];
      replay.status = null;
      verdict.textContent = "Playing a replay\u2026";
      document.body.setAttribute("data-replay-status", "playing");
      window.Module._host_web_start_over();
    },
  });

  function ready() {
    var m = window.Module;
    return m && m.calledRun && m._kooll_web_replay_ready;
  }

  function playFile(file) {
    if (!file || !ready()) return;
    file.arrayBuffer().then(replay.play);
  }

  choose.addEventListener("change", function () {
    playFile(choose.files[0]);
    choose.value = "";
  });
  document.addEventListener("dragover", function (event) { event.preventDefault(); });
  document.addEventListener("drop", function (event) {
    event.preventDefault();
    if (event.dataTransfer && event.dataTransfer.files.length) playFile(event.dataTransfer.files[0]);
  });

  // The link's file is made when it is followed: the session as far as it went.
  save.addEventListener("click", function (event) {
    if (!ready()) { event.preventDefault(); return; }
    var m = window.Module;
    var at = m._kooll_web_replay_file();
    var size = m._kooll_web_replay_file_size();
    if (!at || !size) { event.preventDefault(); return; }
    if (save.href.indexOf("blob:") === 0) URL.revokeObjectURL(save.href);
    save.href = URL.createObjectURL(new Blob([m.HEAPU8.slice(at, at + size)], { type: "application/octet-stream" }));
  });

  setInterval(function () {
    save.hidden = !(ready() && window.Module._kooll_web_replay_ready());
  }, 250);
})();
