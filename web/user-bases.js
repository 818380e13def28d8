// @ts-check
// The user's own word bases on drive D:. The page takes them from the file picker or
// from files dropped on it (.VLX files only), keeps them in the browser's storage
// (IndexedDB) for the next visit, and puts them, read-only, in the directory of drive D:
// in the program's file system.
//
// Each file is put there under the DOS name it got when it came, by the program's own
// rule (its name when it is a DOS name, else the first free alias such as MABASE~1), and
// keeps that name while other files come and go: the program lists the file by that
// name, and the page shows beside the file's own name the name by which the program
// lists it on D: (asked of the program), or that it is absent. A name that no base's
// name can be made of ("..", an empty name) is said and left out. What the program makes
// of a file's bytes is the program's own check.
import * as baseStorage from './base-storage.js';
import { basesOnDrive, dosNameOf, isDriveName, newDosName as driveName } from './drive-names.js';

/** @typedef {import('./types').FileSystem} FileSystem */
/** @typedef {import('./types').Program} Program */
/** @typedef {import('./base-storage.js').StoredBase} StoredBase */
/** @typedef {{ name: string, dosName: string | null, order: number, bytes: Uint8Array, leftOut?: boolean }} Base */

const Directory = '/user';

/** @param {string} name */
function isBaseFile(name) { return /\.vlx$/i.test(name); }

/** @param {string[]} names */
function quoted(names) { return names.map(function (name) { return '«\u00a0' + name + '\u00a0»'; }).join(', '); }

// The name as the program's file selector shows it: without the bases' extension.
/** @param {string} dosName */
function shownName(dosName) { return dosName.replace(/\.VLX$/, ''); }

/** @param {() => void} focusScreen gives the keys back to the program */
export function createUserBases(focusScreen) {
  const openButton = /** @type {HTMLElement} */ (document.getElementById('open-bases'));
  const fileInput = /** @type {HTMLInputElement} */ (document.getElementById('base-files'));
  const listElement = /** @type {HTMLElement} */ (document.getElementById('user-bases'));
  const messageElement = /** @type {HTMLElement} */ (document.getElementById('page-message'));

  /** @type {Base[]} */
  let bases = [];  // in the order they came
  let basesLoaded = false;
  /** @type {Program | null} */
  let program = null;  // once it can be asked for names
  /** @type {((program: Program) => void)[]} */
  const waitingForProgram = [];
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

  /** @param {Base} base */
  function keepInStorage(base) {
    const dosName = base.dosName;
    if (dosName === null) return Promise.resolve();
    return change(function (db) {
      return baseStorage.put(db, { name: base.name, dosName: dosName, order: base.order, bytes: base.bytes });
    });
  }

  async function storedBases() {
    const db = await database;
    if (db === null) return [];
    const stored = await baseStorage.all(db);
    if (stored === null) storageFailed();
    return stored || [];
  }

  // --- the program's names --------------------------------------------------------------

  /** @returns {Promise<Program>} */
  function whenProgram() {
    return new Promise(function (resolve) {
      if (program !== null) resolve(program);
      else waitingForProgram.push(resolve);
    });
  }

  // Whether the program reads the file's bytes as a word base: a text or any other file
  // under a .VLX name stays off D:, where it would only say « Fichier incomplet ».
  /** @param {Program} program @param {Uint8Array} bytes */
  function isWordBase(program, bytes) {
    const place = program._varilexe_file_input(bytes.length);
    program.HEAPU8.set(bytes.subarray(0, program._varilexe_file_input_size()), place);
    return program._varilexe_is_word_base() !== 0;
  }

  // The DOS name of a file that comes to D: now, or '' when none can be made.
  /** @param {Program} program @param {string} name */
  function newDosName(program, name) {
    /** @type {string[]} */
    const taken = [];
    for (const base of bases) if (base.dosName !== null) taken.push(base.dosName);
    return driveName(program, name, taken);
  }

  // The base that a file of this name would replace: the one of the same DOS name, or of
  // the same file name in any case.
  /** @param {Program} program @param {string} name */
  function holderOf(program, name) {
    const dosName = dosNameOf(program, name);
    const upper = name.toUpperCase();
    return bases.find(function (base) {
      return (dosName !== '' && base.dosName === dosName) || base.name.toUpperCase() === upper;
    }) || null;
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

  /** @param {FileSystem} fs @param {string} dosName @param {Uint8Array} bytes */
  function writeFile(fs, dosName, bytes) {
    const path = Directory + '/' + dosName;
    withDirectoryOpen(fs, function () {
      if (fs.analyzePath(path).exists) fs.unlink(path);
      fs.writeFile(path, bytes);
      fs.chmod(path, 0o444);
    });
  }

  /** @param {FileSystem} fs @param {string} dosName */
  function removeFile(fs, dosName) {
    const path = Directory + '/' + dosName;
    withDirectoryOpen(fs, function () {
      if (fs.analyzePath(path).exists) fs.unlink(path);
    });
  }

  // Puts a named base on D:, in place of the base of the same DOS name if there is one;
  // false, with a message, when the file system refuses it.
  /** @param {Program} program @param {Base} base */
  function putOnDrive(program, base) {
    try {
      if (base.dosName === null || base.dosName === '') throw new Error('no DOS name');
      if (!(base.bytes instanceof Uint8Array)) throw new Error('no bytes');
      writeFile(program.FS, base.dosName, base.bytes);
    } catch (error) {
      say('La base «\u00a0' + base.name + '\u00a0» n’a pas pu être mise sur le lecteur D\u00a0: elle est laissée de côté.');
      return false;
    }
    const place = bases.findIndex(function (held) { return held.dosName === base.dosName; });
    if (place >= 0) bases[place] = base;
    else bases.push(base);
    return true;
  }

  // Takes a base off D: (and off the browser's storage when asked).
  /** @param {Base} base @param {boolean} fromStorage */
  function takeOff(base, fromStorage) {
    bases = bases.filter(function (held) { return held !== base; });
    if (program !== null && base.dosName !== null) {
      try {
        removeFile(program.FS, base.dosName);
      } catch (error) { /* already gone */ }
    }
    if (fromStorage) change(function (db) { return baseStorage.remove(db, base.name); });
  }

  // Once the program can be asked for names, before it starts: its drive D: with every
  // base the page holds. Bases kept before they had a DOS name get one now, as does a
  // base whose name an earlier one holds (two pages naming two files at once). A base that
  // cannot be put there is left out, with a message, and stays listed so that it can be
  // removed; the program starts all the same.
  function putAllOnDrive() {
    if (program === null || !basesLoaded) return;
    const starting = program;
    const failed = [];
    const placed = new Set();
    for (const base of bases) {
      // A name kept by an earlier version may be none the program lists (VLX~1 for
      // "..VLX"): the base is named again.
      const named = base.dosName !== null && !placed.has(base.dosName) && isDriveName(starting, base.dosName);
      try {
        if (!named) {
          base.dosName = null;
          base.dosName = newDosName(starting, base.name) || null;
        }
        if (base.dosName === null || !(base.bytes instanceof Uint8Array)) throw new Error('not a file');
        writeFile(starting.FS, base.dosName, base.bytes);
        placed.add(base.dosName);
        if (!named) keepInStorage(base);
      } catch (error) {
        failed.push(base.name);
        base.dosName = null;
        base.leftOut = true;
      }
    }
    showList();
    if (failed.length === 1)
      say('La base ' + quoted(failed) + ' n’a pas pu être mise sur le lecteur D\u00a0: elle est laissée de côté. ' +
          'Retirez-la, puis ouvrez de nouveau son fichier .VLX.');
    else if (failed.length > 1)
      say('Les bases ' + quoted(failed) + ' n’ont pas pu être mises sur le lecteur D\u00a0: elles sont laissées de côté. ' +
          'Retirez-les, puis ouvrez de nouveau leurs fichiers .VLX.');
    for (const wakeUp of waitingForProgram.splice(0)) wakeUp(starting);
  }

  // Before the program starts: the directory of drive D:, which its bases fill once the
  // program can name them (attach).
  /** @param {FileSystem} fs */
  function install(fs) {
    if (!fs.analyzePath(Directory).exists) fs.mkdir(Directory);
    fs.chmod(Directory, 0o555);
  }

  /** @param {Program} started */
  function attach(started) {
    program = started;
    putAllOnDrive();
  }

  // --- the list under the screen --------------------------------------------------------

  // Each base under the name the program lists it by on D:, or as absent when the
  // program does not list it there.
  function showList() {
    const listed = program !== null ? basesOnDrive(program, 'D') : null;
    listElement.replaceChildren();
    for (const base of bases) {
      const item = document.createElement('li');
      const dosName = document.createElement('span');
      dosName.className = 'dos-name';
      if (listed === null) dosName.textContent = base.leftOut ? 'absente de D' : '…';
      else dosName.textContent = base.dosName !== null && listed.has(base.dosName) ? shownName(base.dosName) : 'absente de D';
      const fileName = document.createElement('span');
      fileName.className = 'file-name';
      fileName.textContent = base.name;
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'Retirer';
      remove.setAttribute('aria-label', 'Retirer ' + base.name);
      remove.onclick = function () { removeBase(base); };
      item.append(dosName, ' ', fileName, ' ', remove);
      listElement.appendChild(item);
    }
  }

  // The program finds the file gone the next time it reads D:.
  /** @param {Base} base */
  function removeBase(base) {
    takeOff(base, true);
    showList();
    tellOtherPages({ removed: base.name });
    focusScreen();
  }

  /** @param {File[]} files */
  async function addFiles(files) {
    const refused = files.filter(function (file) { return !isBaseFile(file.name); })
                         .map(function (file) { return file.name; });
    if (refused.length > 0)
      say('Seuls les fichiers .VLX sont des bases de mots\u00a0: ' + quoted(refused) +
          (refused.length === 1 ? ' n’a pas été ouvert.' : ' n’ont pas été ouverts.'));
    await loaded;
    const named = await whenProgram();
    for (const file of files.filter(function (file) { return isBaseFile(file.name); })) {
      let holder = holderOf(named, file.name);
      if (holder !== null && holder.leftOut) {  // a base that never reached D: goes without a question
        takeOff(holder, holder.name !== file.name);
        holder = null;
      }
      if (holder !== null && holder.dosName !== null &&
          !window.confirm('Une base nommée «\u00a0' + shownName(holder.dosName) + '\u00a0» (fichier «\u00a0' + holder.name +
                          '\u00a0») est déjà sur le lecteur D. La remplacer par le fichier «\u00a0' + file.name + '\u00a0»\u00a0?'))
        continue;
      let bytes;
      try {
        bytes = new Uint8Array(await file.arrayBuffer());
      } catch (error) {
        say('Le fichier «\u00a0' + file.name + '\u00a0» n’a pas pu être lu.');
        continue;
      }
      if (!isWordBase(named, bytes)) {
        say('Le fichier «\u00a0' + file.name + '\u00a0» n’est pas une base de mots\u00a0: il n’a pas été ouvert.');
        continue;
      }
      const dosName = holder !== null ? holder.dosName : newDosName(named, file.name);
      if (dosName === null || dosName === '') {
        say('Le fichier «\u00a0' + file.name + '\u00a0» ne peut pas recevoir de nom sur le lecteur D.');
        continue;
      }
      /** @type {Base} */
      const base = { name: file.name, dosName: dosName, order: holder !== null ? holder.order : Date.now(), bytes: bytes };
      if (holder !== null) takeOff(holder, holder.name !== file.name);
      if (!putOnDrive(named, base)) continue;
      showList();
      await keepInStorage(base);
      tellOtherPages({ name: base.name, dosName: dosName, order: base.order, bytes: base.bytes });
    }
    focusScreen();
  }

  // The bases of earlier visits, in the order they came, before the program starts.
  const loaded = storedBases().then(function (stored) {
    stored.sort(function (a, b) { return (a.order || 0) - (b.order || 0); });
    for (const base of stored) {
      const dosName = typeof base.dosName === 'string' && base.dosName !== '' ? base.dosName : null;
      bases.push({ name: String(base.name), dosName: dosName, order: base.order || 0, bytes: base.bytes });
    }
    basesLoaded = true;
    showList();
    putAllOnDrive();
  });

  // The other pages of the site open in this browser (the program in other tabs, the
  // teachers' page): a base one of them kept comes here too under the DOS name it got
  // there, in place of the base that held that name, and a base one of them removed
  // goes, so that the program sees the change the next time it lists D:. The browser's
  // storage is the sender's to change.
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel(baseStorage.channelName) : null;
  /** @param {StoredBase | { removed: string }} message */
  function tellOtherPages(message) {
    if (channel !== null) channel.postMessage(message);
  }

  /** @param {any} sent */
  async function takeFromOtherPage(sent) {
    if (!sent) return;
    await loaded;
    const named = await whenProgram();
    if (typeof sent.removed === 'string') {
      const gone = bases.find(function (base) { return base.name === sent.removed; });
      if (gone !== undefined) takeOff(gone, false);
    } else {
      if (typeof sent.name !== 'string' || typeof sent.dosName !== 'string' || !(sent.bytes instanceof Uint8Array)) return;
      if (!isDriveName(named, sent.dosName)) return;  // only a base's DOS name, never a path
      const holder = bases.find(function (base) { return base.dosName === sent.dosName; }) || null;
      if (holder !== null) takeOff(holder, false);
      putOnDrive(named, { name: sent.name, dosName: sent.dosName, order: holder !== null ? holder.order : Date.now(), bytes: sent.bytes });
    }
    showList();
  }
  if (channel !== null) channel.onmessage = function (event) { takeFromOtherPage(event.data); };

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

  return { loaded: loaded, install: install, attach: attach, add: addFiles };
}
