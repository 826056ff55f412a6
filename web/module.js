// Linked into sideslip.js (--pre-js): runs in the game's module before the game starts.
//
// The saved game (the store and the map saves) lives in the browser's IndexedDB, which the game
// sees as the folder /save. It is read in before the game starts. Afterwards the folder is
// checked four times a second, and whatever changed is written back in one IndexedDB
// transaction, so a commit reaches the browser's storage within a second and a file is stored
// whole or not at all. Hiding or leaving the page writes at once.
var SAVE_DIR = '/save';

Module.arguments = Module.arguments || [];
(function () {
  var params = new URLSearchParams(location.search);
  var script = params.get('script');
  if (script !== null) {
    // Only a plain name: the scenario is one of those packed into the page.
    if (/^[A-Za-z0-9_-]{1,64}$/.test(script)) {
      Module.arguments.push('--script', '/scenarios/' + script + '.scenario');
    } else {
      console.error('sideslip: a scenario is named by letters, digits, - and _ only');
      Module.arguments.push('--script', '/scenarios/');
    }
    return;
  }
  var bench = params.get('bench');
  if (bench !== null && /^[0-5]$/.test(bench)) {
    Module.arguments.push('--frame-bench', bench);
    return;
  }
  Module.arguments.push('--data-dir', SAVE_DIR);
  var quality = params.get('quality');
  if (quality !== null && /^[0-5]$/.test(quality)) Module.arguments.push('--quality', quality);
})();

Module.savesStored = 0;  // how many writes to the browser's storage finished (the tests read it)
// Whether the save folder holds changes not yet in the browser's storage (the tests read it).
Module.saveFolderUnstored = function () {
  return storing || saveFolderState() !== storedState;
};

function saveFolderState() {
  var parts = [];
  function walk(dir) {
    var names;
    try { names = FS.readdir(dir); } catch (e) { return; }
    names.sort().forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      var st = FS.stat(path);
      if (FS.isDir(st.mode)) walk(path);
      else parts.push(path + ':' + st.size + ':' + st.mtime.getTime());
    });
  }
  walk(SAVE_DIR);
  return parts.join('\n');
}

var storedState = null, storing = false, storeAgain = false;
function storeSaveFolder() {
  if (storing) { storeAgain = true; return; }
  var state = saveFolderState();
  if (state === storedState) return;
  storing = true;
  FS.syncfs(false, function (err) {
    storing = false;
    if (err) {
      console.warn('sideslip: the saved game could not be stored in the browser: ' + err);
    } else {
      storedState = state;
      Module.savesStored++;
    }
    if (storeAgain) { storeAgain = false; storeSaveFolder(); }
  });
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(SAVE_DIR);
  FS.mount(IDBFS, {}, SAVE_DIR);
  addRunDependency('saved-game');
  FS.syncfs(true, function (err) {
    if (err) console.warn('sideslip: the saved game could not be read from the browser: ' + err);
    storedState = err ? null : saveFolderState();
    removeRunDependency('saved-game');
    setInterval(storeSaveFolder, 250);
    document.addEventListener('visibilitychange', function () {
      if (document.hidden) storeSaveFolder();
    });
    window.addEventListener('pagehide', storeSaveFolder);
  });
});
