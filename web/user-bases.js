// The user's own word bases on drive D:. The page takes them from the file picker or
// from files dropped on it, keeps them in the browser's storage (IndexedDB) for the
// next visit, and puts them as plain files, read-only, in the directory of drive D: in
// the program's file system. The program's DOS file system shows them as it shows the
// terminal's host files: names that are not DOS names get their aliases there. The
// page takes any file: what the program makes of its bytes is the program's own check.
'use strict';

var varilexeUserBases = (function () {
  const Directory = '/user';

  const openButton = document.getElementById('open-bases');
  const fileInput = document.getElementById('base-files');
  const listElement = document.getElementById('user-bases');
  const messageElement = document.getElementById('page-message');

  const bases = new Map();  // file name -> bytes, in the order they came
  let fileSystem = null;  // the program's, once it exists
  let storageWorks = true;

  function say(text) { messageElement.textContent = text; }

  function storageFailed() {
    if (!storageWorks) return;
    storageWorks = false;
    say('Le navigateur ne garde pas les bases (stockage refusé ou plein)\u00a0: elles restent ouvertes ' +
        'jusqu’à la fermeture de la page, ouvrez-les de nouveau à la prochaine visite.');
  }

  // --- the browser's storage ------------------------------------------------------------

  const database = varilexeBaseStorage.open().then(function (db) {
    if (db === null) storageFailed();
    return db;
  });

  // A change to the kept bases; a refusal (a full disk among others) is said once.
  async function change(action) {
    const db = await database;
    if (db !== null && !(await action(db))) storageFailed();
  }

  async function storedBases() {
    const db = await database;
    if (db === null) return [];
    const stored = await varilexeBaseStorage.all(db);
    if (stored === null) storageFailed();
    return stored || [];
  }

  // --- drive D: in the program's file system ---------------------------------------------

  // The directory and its files are read-only to the program; the page opens them to
  // itself for one change at a time.
  function withDirectoryOpen(fs, action) {
    fs.chmod(Directory, 0o755);
    try {
      action();
    } finally {
      fs.chmod(Directory, 0o555);
    }
  }

  function writeFile(fs, name, bytes) {
    const path = Directory + '/' + name;
    withDirectoryOpen(fs, function () {
      if (fs.analyzePath(path).exists) fs.unlink(path);
      fs.writeFile(path, bytes);
      fs.chmod(path, 0o444);
    });
  }

  function removeFile(fs, name) {
    const path = Directory + '/' + name;
    withDirectoryOpen(fs, function () {
      if (fs.analyzePath(path).exists) fs.unlink(path);
    });
  }

  // Before the program starts: its drive D: with every base the page holds.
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

  function keep(name, bytes) {
    bases.set(name, bytes);
    if (fileSystem !== null) writeFile(fileSystem, name, bytes);
  }

  function removeBase(name) {
    bases.delete(name);
    if (fileSystem !== null) removeFile(fileSystem, name);
    showList();
    change(function (db) { return varilexeBaseStorage.remove(db, name); });
    varilexePage.focusScreen();
  }

  // A name already on D:, as DOS sees names: the same letters whatever their case.
  function sameName(name) {
    const upper = name.toUpperCase();
    for (const held of bases.keys()) if (held.toUpperCase() === upper) return held;
    return null;
  }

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
        bases.delete(held);
        if (fileSystem !== null) removeFile(fileSystem, held);
        change(function (db) { return varilexeBaseStorage.remove(db, held); });
      }
      keep(file.name, bytes);
      showList();
      await change(function (db) { return varilexeBaseStorage.put(db, file.name, bytes); });
    }
    varilexePage.focusScreen();
  }

  // The bases of earlier visits, before the program starts.
  const loaded = storedBases().then(function (stored) {
    for (const base of stored) bases.set(base.name, new Uint8Array(base.bytes));
    showList();
  });

  // A base that the teachers' page, open beside this one, has just kept.
  if ('BroadcastChannel' in window) {
    new BroadcastChannel(varilexeBaseStorage.channelName).onmessage = function (event) {
      const base = event.data;
      if (!base || typeof base.name !== 'string' || !(base.bytes instanceof Uint8Array)) return;
      loaded.then(function () {
        keep(base.name, base.bytes);
        showList();
      });
    };
  }

  openButton.addEventListener('click', function () {
    fileInput.click();
    // The keys go back to the program, whether the user picks files or not.
    varilexePage.focusScreen();
  });
  fileInput.addEventListener('change', function () {
    const files = [...fileInput.files];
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
})();
