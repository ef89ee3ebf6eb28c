// Runs inside the program's JavaScript before it starts (--pre-js): the data folder lives in IndexedDB.
// Before main runs, the folder is mounted and filled from IndexedDB; after every file written there (closed
// after writing, or renamed into place, as the atomic save does) it is written back, one write-back at a time.
// Module.lanebeatDataSynced() resolves once nothing written is waiting to be stored.
(function () {
  var dataDir = '/data';
  var syncing = false;
  var pending = false;
  var waiters = [];

  function inData(path) {
    return typeof path === 'string' && (path === dataDir || path.indexOf(dataDir + '/') === 0);
  }

  function settle() {
    if (syncing || pending || scheduled) return;
    var w = waiters;
    waiters = [];
    w.forEach(function (resolve) { resolve(); });
  }

  // A save is several steps in one go (write a temporary file, close it, rename it into place): the write-back
  // waits until the program is back in the browser, so it sees the finished files, not the steps.
  var scheduled = false;
  var failures = 0;
  // While the folder is being filled from IndexedDB its files are written too: those are no saves, and a
  // write-back then would delete from IndexedDB whatever has not been read yet.
  var filling = true;
  function writeBack() {
    if (filling) return;
    if (syncing) { pending = true; return; }
    if (scheduled) return;
    scheduled = true;
    setTimeout(function () {
      scheduled = false;
      syncing = true;
      pending = false;
      FS.syncfs(false, function (err) {
        syncing = false;
        if (err) {
          console.error('lanebeat: could not store the data folder in IndexedDB: ' + err);
          // A file that changed while it was being stored: once more, then give up until the next save.
          if (++failures <= 3) pending = true;
        } else {
          failures = 0;
        }
        if (pending) writeBack(); else settle();
      });
    }, 0);
  }

  Module['lanebeatDataSynced'] = function () {
    return new Promise(function (resolve) { waiters.push(resolve); settle(); });
  };

  Module['preRun'] = Module['preRun'] || [];
  if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
  Module['preRun'].push(function () {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('lanebeat-data');
    FS.syncfs(true, function (err) {
      if (err) console.error('lanebeat: could not read the data folder from IndexedDB: ' + err);
      filling = false;
      removeRunDependency('lanebeat-data');
    });

    var close = FS.close;
    FS.close = function (stream) {
      var wrote = stream && (stream.flags & 3) !== 0 && inData(stream.path);
      var result = close.apply(this, arguments);
      if (wrote) writeBack();
      return result;
    };
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var result = rename.apply(this, arguments);
      if (inData(to)) writeBack();
      return result;
    };
    var unlink = FS.unlink;
    FS.unlink = function (path) {
      var result = unlink.apply(this, arguments);
      if (inData(path)) writeBack();
      return result;
    };
  });
})();
