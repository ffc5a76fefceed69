// The page around the game: what it says when the game cannot run or has
// ended, the offer to play again, and the game's own script, loaded last.
"use strict";
(function () {
  var note = document.getElementById("note");
  var words = document.getElementById("words");
  var again = document.getElementById("again");

  // The states the web host tells the page (host/web/web_host.h).
  var RUNNING = 0, ENDED = 1, FAILED = 2;

  function show(state, text, offer) {
    document.body.setAttribute("data-state", state);
    words.textContent = text;
    note.hidden = !text;
    again.hidden = !offer;
    if (offer) again.focus();
  }

  window.koollPage = {
    say: function (state, text) {
      if (state === RUNNING) show("running", "", false);
      else if (state === ENDED) show("ended", "The game has ended.", true);
      else if (state === FAILED) show("failed", text, false);
    },
  };

  // A browser loads no WebAssembly from a file on disk.
  if (location.protocol === "file:") {
    show("file", "Kooll cannot run from a file on disk: serve this folder over HTTP " +
         "(make serve) and open the address it prints.", false);
    return;
  }

  again.addEventListener("click", function () {
    show("starting", "", false);
    window.Module._host_web_restart();
  });

  window.Module = {
    canvas: document.getElementById("canvas"),
    onAbort: function () { show("failed", "Kooll stopped after an error.", false); },
  };
  var script = document.createElement("script");
  script.src = "kooll.js";
  script.onerror = function () { show("failed", "Kooll could not load its code.", false); };
  document.body.appendChild(script);
})();
