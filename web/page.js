// The game's page: checks for WebGL 2, shows the download's progress, asks a phone held upright
// to turn, turns the browser's back button or gesture into the game's back key, then starts the
// module (sideslip.js). The module's own set-up (the saved game) is in module.js.
(function () {
  'use strict';

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }
  if (!hasWebGL2()) {
    location.replace('no-webgl2.html');
    return;
  }

  var canvas = document.getElementById('canvas');
  var statusPanel = document.getElementById('status');
  var statusText = document.getElementById('status-text');
  var statusBar = document.getElementById('status-bar');

  function showStatus(text, share) {
    if (text) statusText.textContent = text;
    if (share !== undefined) statusBar.style.width = Math.round(share * 100) + '%';
  }

  // The browser's back leaves the page unless there is a page of ours to go back to: one is put
  // in front, and each back puts it there again and hands the game its back key.
  // Once the game has ended, back leaves the page as usual.
  var gameEnded = false;
  function catchBack() {
    history.pushState({ sideslip: true }, '');
    window.addEventListener('popstate', function () {
      if (gameEnded) return;
      if (window.Module && Module._sideslip_page_back) Module._sideslip_page_back();
      history.pushState({ sideslip: true }, '');
    });
  }

  window.Module = {
    canvas: canvas,
    arguments: [],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      // "Downloading data... (12/34)" while the packed files come in.
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) showStatus('Loading…', Number(m[1]) / Math.max(1, Number(m[2])));
      else if (text) showStatus('Loading…');
    },
    onRuntimeInitialized: function () { showStatus('Starting…', 1); },
    // For the browser tests: one line about the running game (src/app/browser_page.cpp).
    query: function (what, name) {
      return Module.ccall('sideslip_page_query', 'string', ['string', 'string'], [what, name]);
    },
    onTitleUp: function () {
      // Since the page was asked for (the browser's navigation start).
      Module.titleShownAfterMs = performance.now();
      statusPanel.style.display = 'none';
      canvas.focus();
    },
    onScenarioEnded: function (status) {
      showStatus(['Scenario passed', 'Scenario failed', 'Bad scenario'][status] ||
                 'Scenario ended with ' + status + ' (the console has the details)');
    },
    onGameEnded: function () {
      gameEnded = true;
      document.body.classList.add('ended');
    },
    onAbort: function (what) {
      statusPanel.style.display = 'flex';
      showStatus('The game stopped with an error: ' + what);
    },
  };
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    showStatus('The graphics were lost: reload the page to go on.');
    statusPanel.style.display = 'flex';
  });
  catchBack();

  // The turn prompt covers the game: while it shows, the game has no focus and so pauses.
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  upright.addEventListener('change', function () {
    if (window.Module && Module._sideslip_page_focus) Module._sideslip_page_focus(!upright.matches);
  });

  var script = document.createElement('script');
  script.src = 'sideslip.js';
  script.onerror = function () { showStatus('The game could not be downloaded.'); };
  document.body.appendChild(script);
})();
