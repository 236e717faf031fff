// Saves in the browser: the game's data folder (/data/skyleap) is an IndexedDB-backed folder,
// read in before main starts and written back whenever the game commits a file
// (BrowserStorage::Persist).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['XDG_DATA_HOME'] = '/data';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('skyleap-saves');
  FS.syncfs(true, function (error) {
    if (error) {
      console.warn('Browser storage: the saves could not be read: ' + error);
    }
    removeRunDependency('skyleap-saves');
  });
});

// One write at a time; commits made while one is under way are written by one more after it.
var skyleapSaves = { writing: false, again: false };
Module['skyleapPersist'] = function () {
  if (skyleapSaves.writing) {
    skyleapSaves.again = true;
    return;
  }
  skyleapSaves.writing = true;
  FS.syncfs(false, function (error) {
    skyleapSaves.writing = false;
    if (error) {
      console.warn('Browser storage: the saves could not be written: ' + error);
    } else {
      console.log('Browser storage: saved');
    }
    if (skyleapSaves.again) {
      skyleapSaves.again = false;
      Module['skyleapPersist']();
    }
  });
};
