// @ts-check
// The browser's storage of the user's own bases (IndexedDB), shared by the program's
// page and the teachers' page: one record per base, by its file name, with the DOS name
// it got on drive D: when it came (bases kept before they had one get it at the next
// start) and the order in which it came.

const DatabaseName = 'varilexe';
const StoreName = 'bases';

/** @typedef {{ name: string, dosName?: string, order?: number, bytes: Uint8Array }} StoredBase */

// The site's open pages tell each other of the bases kept (a StoredBase) and removed
// ({ removed: name }) through this channel.
export const channelName = 'varilexe-bases';

// The database, or null where the browser keeps nothing (private browsing, refused).
/** @returns {Promise<IDBDatabase | null>} */
export function open() {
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
/** @param {IDBDatabase} db @param {(store: IDBObjectStore) => void} action @returns {Promise<boolean>} */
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

// Every base kept; null when they cannot be read.
/** @param {IDBDatabase} db @returns {Promise<StoredBase[] | null>} */
export function all(db) {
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

/** @param {IDBDatabase} db @param {StoredBase} base */
export function put(db, base) { return change(db, function (store) { store.put(base); }); }

/** @param {IDBDatabase} db @param {string} name */
export function remove(db, name) { return change(db, function (store) { store.delete(name); }); }

// The kept base that a base named dosName on D: would replace: the one of that DOS
// name, or, among bases kept before they had one, the one whose file name is that name
// in any case.
/** @param {StoredBase[]} stored @param {string} dosName */
export function holderOf(stored, dosName) {
  return stored.find(function (base) {
    return base.dosName !== undefined ? base.dosName === dosName : base.name.toUpperCase() === dosName;
  }) || null;
}
