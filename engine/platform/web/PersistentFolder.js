// Linked into the browser build as a pre-js: before main runs, the kept folder
// (engine/platform/PersistentFolder.h) is mounted on IndexedDB and filled from it. main waits on
// the run dependency, so the settings store opens on the player's saved file. When the browser
// has no IndexedDB (or refuses it), the game starts with an empty folder and says so.
(function() {
  var folder = '/ringleap';
  if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('ringleap-persistent-folder');
    FS.syncfs(true, function(error) {
      if (error) {
        err('The saved files could not be read from the browser\'s storage (' + error +
            '); the game starts without them.');
      }
      removeRunDependency('ringleap-persistent-folder');
    });
  });
})();
