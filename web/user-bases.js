// @ts-check
// The user's own word bases on drive D:. The page takes them from the file picker or
// from files dropped on it, keeps them in the browser's storage (IndexedDB) for the
// next visit, and puts them as plain files, read-only, in the directory of drive D: in
// the program's file system. The program's DOS file system shows them as it shows the
// terminal's host files: names that are not DOS names get their aliases there. The
// page takes any file: what the program makes of its bytes is the program's own check.
import * as baseStorage from './base-storage.js';

/** @typedef {import('./types').FileSystem} FileSystem */

const Directory = '/user';

/** @param {() => void} focusScreen gives the keys back to the program */
export function createUserBases(focusScreen) {
  const openButton = /** @type {HTMLElement} */ (document.getElementById('open-bases'));
  const fileInput = /** @type {HTMLInputElement} */ (document.getElementById('base-files'));
  const listElement = /** @type {HTMLElement} */ (document.getElementById('user-bases'));
  const messageElement = /** @type {HTMLElement} */ (document.getElementById('page-message'));

  /** @type {Map<string, Uint8Array>} */
  const bases = new Map();  // file name -> bytes, in the order they came
  /** @type {FileSystem | null} */
  let fileSystem = null;  // the program's, once it exists
  let storageWorks = true;

  /** @param {string} text */
  function say(text) { messageElement.textContent = text; }

  function storageFailed() {
    if (!storageWorks) return;
    storageWorks = false;
    say('Le navigateur ne garde pas les bases (stockage refusé ou plein)\u00a0: elles restent ouvertes ' +
        'jusqu’à la fermeture de la page, ouvrez-les de nouveau à la prochaine visite.');
  }

  // --- the browser's storage ------------------------------------------------------------

  const database = baseStorage.open().then(function (db) {
    if (db === null) storageFailed();
    return db;
  });

  // A change to the kept bases; a refusal (a full disk among others) is said once.
  /** @param {(db: IDBDatabase) => Promise<boolean>} action */
  async function change(action) {
    const db = await database;
    if (db !== null && !(await action(db))) storageFailed();
  }

  async function storedBases() {
    const db = await database;
    if (db === null) return [];
    const stored = await baseStorage.all(db);
    if (stored === null) storageFailed();
    return stored || [];
  }

  // --- drive D: in the program's file system ---------------------------------------------

  // The directory and its files are read-only to the program; the page opens them to
  // itself for one change at a time.
  /** @param {FileSystem} fs @param {() => void} action */
  function withDirectoryOpen(fs, action) {
    fs.chmod(Directory, 0o755);
    try {
      action();
    } finally {
      fs.chmod(Directory, 0o555);
    }
  }

  /** @param {FileSystem} fs @param {string} name @param {Uint8Array} bytes */
  function writeFile(fs, name, bytes) {
    const path = Directory + '/' + name;
    withDirectoryOpen(fs, function () {
      if (fs.analyzePath(path).exists) fs.unlink(path);
      fs.writeFile(path, bytes);
      fs.chmod(path, 0o444);
    });
  }

  /** @param {FileSystem} fs @param {string} name */
  function removeFile(fs, name) {
    const path = Directory + '/' + name;
    withDirectoryOpen(fs, function () {
      if (fs.analyzePath(path).exists) fs.unlink(path);
    });
  }

  // Before the program starts: its drive D: with every base the page holds.
  /** @param {FileSystem} fs */
  function install(fs) {
    fileSystem = fs;
    fs.mkdir(Directory);
    for (const [name, bytes] of bases) writeFile(fs, name, bytes);
    fs.chmod(Directory, 0o555);
  }

  // --- the list under the screen --------------------------------------------------------

  function showList() {
    listElement.replaceChildren();
    for (const name of bases.keys()) {
      const item = document.createElement('li');
      const label = document.createElement('span');
      label.textContent = name;
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'Retirer';
      remove.setAttribute('aria-label', 'Retirer ' + name);
      remove.onclick = function () { removeBase(name); };
      item.append(label, ' ', remove);
      listElement.appendChild(item);
    }
  }

  /** @param {string} name @param {Uint8Array} bytes */
  function keep(name, bytes) {
    bases.set(name, bytes);
    if (fileSystem !== null) writeFile(fileSystem, name, bytes);
  }

  /** @param {string} name */
  /** @param {string} name */
  function forget(name) {
    bases.delete(name);
    if (fileSystem !== null) removeFile(fileSystem, name);
  }

  /** @param {string} name */
  function removeBase(name) {
    forget(name);
    showList();
    change(function (db) { return baseStorage.remove(db, name); });
    tellOtherPages({ removed: name });
    focusScreen();
  }

  // A name already on D:, as DOS sees names: the same letters whatever their case.
  /** @param {string} name */
  function sameName(name) {
    const upper = name.toUpperCase();
    for (const held of bases.keys()) if (held.toUpperCase() === upper) return held;
    return null;
  }

  /** @param {File[]} files */
  async function addFiles(files) {
    for (const file of files) {
      const held = sameName(file.name);
      if (held !== null && !window.confirm('Une base nommée «\u00a0' + held + '\u00a0» est déjà sur le lecteur D.' +
                                          ' La remplacer par le fichier ouvert\u00a0?'))
        continue;
      let bytes;
      try {
        bytes = new Uint8Array(await file.arrayBuffer());
      } catch (error) {
        say('Le fichier «\u00a0' + file.name + '\u00a0» n’a pas pu être lu.');
        continue;
      }
      if (held !== null && held !== file.name) {
        forget(held);
        change(function (db) { return baseStorage.remove(db, held); });
        tellOtherPages({ removed: held });
      }
      keep(file.name, bytes);
      showList();
      await change(function (db) { return baseStorage.put(db, file.name, bytes); });
      tellOtherPages({ name: file.name, bytes: bytes });
    }
    focusScreen();
  }

  // The bases of earlier visits, before the program starts.
  const loaded = storedBases().then(function (stored) {
    for (const base of stored) bases.set(base.name, new Uint8Array(base.bytes));
    showList();
  });

  // The other pages of the site open in this browser (the program in other tabs, the
  // teachers' page): a base one of them kept or removed is kept or removed here too, so
  // that the program sees it the next time it lists D:. The browser's storage is the
  // sender's to change.
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel(baseStorage.channelName) : null;
  /** @param {{ name: string, bytes: Uint8Array } | { removed: string }} message */
  function tellOtherPages(message) {
    if (channel !== null) channel.postMessage(message);
  }
  if (channel !== null) {
    channel.onmessage = function (event) {
      const message = event.data;
      if (!message) return;
      loaded.then(function () {
        if (typeof message.removed === 'string') forget(message.removed);
        else if (typeof message.name === 'string' && message.bytes instanceof Uint8Array) keep(message.name, message.bytes);
        else return;
        showList();
      });
    };
  }

  openButton.addEventListener('click', function () {
    fileInput.click();
    // The keys go back to the program, whether the user picks files or not.
    focusScreen();
  });
  fileInput.addEventListener('change', function () {
    const files = [...(fileInput.files || [])];
    fileInput.value = '';
    addFiles(files);
  });
  document.addEventListener('dragover', function (event) {
    if (!event.dataTransfer || ![...event.dataTransfer.types].includes('Files')) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', function (event) {
    if (!event.dataTransfer || event.dataTransfer.files.length === 0) return;
    event.preventDefault();
    addFiles([...event.dataTransfer.files]);
  });

  return { loaded: loaded, install: install, add: addFiles };
}
