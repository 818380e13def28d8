// The browser's storage of the user's own bases (IndexedDB), shared by the program's
// page and the teachers' page: one record per base, by its file name.
'use strict';

var varilexeBaseStorage = (function () {
  const DatabaseName = 'varilexe';
  const StoreName = 'bases';

  // The database, or null where the browser keeps nothing (private browsing, refused).
  function open() {
    return new Promise(function (resolve) {
      let request;
      try {
        request = indexedDB.open(DatabaseName, 1);
      } catch (error) {
        return resolve(null);
      }
      request.onupgradeneeded = function () { request.result.createObjectStore(StoreName, { keyPath: 'name' }); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { resolve(null); };
      request.onblocked = function () { resolve(null); };
    });
  }

  // Runs one change; resolves to false when the browser refused it (a full disk among others).
  function change(db, action) {
    return new Promise(function (resolve) {
      let transaction;
      try {
        transaction = db.transaction(StoreName, 'readwrite');
        action(transaction.objectStore(StoreName));
      } catch (error) {
        return resolve(false);
      }
      transaction.oncomplete = function () { resolve(true); };
      transaction.onerror = transaction.onabort = function (event) {
        event.preventDefault();
        resolve(false);
      };
    });
  }

  // Every base kept, as { name, bytes }; null when they cannot be read.
  function all(db) {
    return new Promise(function (resolve) {
      try {
        const request = db.transaction(StoreName, 'readonly').objectStore(StoreName).getAll();
        request.onsuccess = function () { resolve(request.result); };
        request.onerror = function () { resolve(null); };
      } catch (error) {
        resolve(null);
      }
    });
  }

  return {
    open: open,
    all: all,
    put: function (db, name, bytes) { return change(db, function (store) { store.put({ name: name, bytes: bytes }); }); },
    remove: function (db, name) { return change(db, function (store) { store.delete(name); }); },
    // Tells an open page of the program that a base was kept, so that it takes it at once.
    channelName: 'varilexe-bases',
  };
})();
