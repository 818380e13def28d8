// The user's own bases on drive D:: opened through the file picker or dropped, listed
// by the program's file selector under their DOS names and by the page with the same
// names, kept by the browser across a reload, replaced after a question, removed with
// "Retirer"; a kept base that cannot be put on D: is left out with a message.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { useSite, siteDirectory, chooseFile } from './support/site.mjs';
import { Varilexe } from './support/browser.mjs';

const site = useSite();
const lecon = await fs.readFile(path.join(siteDirectory, 'bases', 'LECON.VLX'));
// A base all the same, but with subjects only: the program refuses it as incomplete.
const incomplete = lecon.subarray(0, 3 * 42);

// Keys from the logo to the file list of drive D:.
const toDriveD = ['x', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter'];

async function openBases(program, files) {
  await program.page.setInputFiles('#base-files', files.map(([name, buffer]) => ({ name, mimeType: 'application/octet-stream', buffer })));
}

async function listedOnD(program) {
  await program.waitForText('D:\\');
  return (await program.text(2, 4, 48)).trim().split(/\s+/);
}

// The file names the page lists under "Lecteur D :", and the short names beside them.
async function pageList(program) {
  return program.page.locator('#user-bases li .file-name').allInnerTexts();
}
async function shortNames(program) {
  return program.page.locator('#user-bases li .dos-name').allInnerTexts();
}

async function untilListed(program, count) {
  await program.page.waitForFunction((n) => document.querySelectorAll('#user-bases li').length === n, count);
}

// Until the browser's storage keeps exactly these files (by name, in any order): a reload
// that comes sooner would cut short the page's writing.
async function untilKept(program, names) {
  await program.page.waitForFunction(async (expected) => {
    const db = await new Promise((resolve) => { indexedDB.open('varilexe', 1).onsuccess = (event) => resolve(event.target.result); });
    const kept = await new Promise((resolve) => {
      const request = db.transaction('bases').objectStore('bases').getAllKeys();
      request.onsuccess = () => resolve(request.result);
    });
    db.close();
    return JSON.stringify([...kept].sort()) === JSON.stringify([...expected].sort());
  }, names, { polling: 20 });
}

// Puts records in the browser's storage as an earlier page would have kept them (bytes
// given as an array become the file's bytes); the page reads them at its next load.
async function keepRecords(program, records) {
  await program.page.evaluate(async (list) => {
    const db = await new Promise((resolve) => { indexedDB.open('varilexe', 1).onsuccess = (event) => resolve(event.target.result); });
    const store = db.transaction('bases', 'readwrite').objectStore('bases');
    for (const record of list) store.put(Array.isArray(record.bytes) ? { ...record, bytes: new Uint8Array(record.bytes) } : record);
    await new Promise((resolve) => { store.transaction.oncomplete = resolve; });
    db.close();
  }, records);
}

// Files dropped on the page, as a drag from the desktop gives them.
async function drop(program, files) {
  const dataTransfer = await program.page.evaluateHandle((list) => {
    const transfer = new DataTransfer();
    for (const [name, bytes] of list) transfer.items.add(new File([new Uint8Array(bytes)], name));
    return transfer;
  }, files.map(([name, buffer]) => [name, [...buffer]]));
  await program.page.dispatchEvent('#display', 'dragover', { dataTransfer });
  await program.page.dispatchEvent('#display', 'drop', { dataTransfer });
}

test('a base opened from the file picker is on D:, gives texts, and is still there after a reload', async () => {
  const program = await site.open();
  await openBases(program, [['CLASSE.VLX', lecon]]);
  await program.page.waitForFunction(() => document.querySelectorAll('#user-bases li').length === 1);
  await program.press(...toDriveD);
  assert.deepEqual(await listedOnD(program), ['[nouveau]', 'CLASSE'], await program.dump());
  await chooseFile(program, 'CLASSE');
  await program.waitForText('Choix du mode de production :');
  await program.press('ArrowDown', 'Enter');
  await program.waitForText('PHRASES PAR PHRASES');

  await program.page.reload();
  await program.idle();
  assert.deepEqual(await pageList(program), ['CLASSE.VLX']);
  assert.deepEqual(await shortNames(program), ['CLASSE']);
  await program.press(...toDriveD);
  assert.deepEqual(await listedOnD(program), ['[nouveau]', 'CLASSE'], await program.dump());
  assert.deepEqual(program.errors, []);
});

test('names that are not DOS names get aliases; an incomplete base gets the program\'s report', async () => {
  const program = await site.open();
  await openBases(program, [['ma base de classe.vlx', incomplete]]);
  await program.page.waitForFunction(() => document.querySelectorAll('#user-bases li').length === 1);
  await program.press(...toDriveD);
  const listed = await listedOnD(program);
  assert.equal(listed.length, 2, await program.dump());
  assert.match(listed[1], /^[A-Z0-9_~]{1,8}$/, 'a DOS name, at most 8 characters' + await program.dump());
  await chooseFile(program, listed[1]);
  await program.waitForText('Fichier incomplet, production de texte impossible (ENTREE)');
  assert.deepEqual(program.errors, []);
});

test('the same name twice: the second replaces the first once the user agrees; "Retirer" removes it', async () => {
  const program = await site.open();
  await openBases(program, [['CLASSE.VLX', incomplete]]);
  await program.page.waitForFunction(() => document.querySelectorAll('#user-bases li').length === 1);
  const questions = [];
  program.page.on('dialog', (dialog) => { questions.push(dialog.message()); dialog.accept(); });
  await openBases(program, [['classe.vlx', lecon]]);
  await program.page.waitForFunction(() => document.querySelector('#user-bases li .file-name').textContent === 'classe.vlx');
  assert.equal(questions.length, 1);
  assert.match(questions[0], /CLASSE\.VLX/);
  assert.deepEqual(await pageList(program), ['classe.vlx']);
  assert.deepEqual(await shortNames(program), ['CLASSE']);
  await program.press(...toDriveD);
  const listed = await listedOnD(program);
  assert.equal(listed.length, 2, await program.dump());
  await chooseFile(program, listed[1]);
  await program.waitForText('Choix du mode de production :');  // the second file, a good base

  await program.page.getByRole('button', { name: 'Retirer classe.vlx' }).click();
  assert.deepEqual(await pageList(program), []);
  await untilKept(program, []);
  await program.page.reload();
  await program.idle();
  assert.deepEqual(await pageList(program), []);
  await program.press(...toDriveD);
  assert.deepEqual(await listedOnD(program), ['[nouveau]'], await program.dump());
  assert.deepEqual(program.errors, []);
});

test('storage refused: the page says so in French and the base is usable until the page closes', async () => {
  const server = await site.serve();
  const page = await site.browser.newPage();
  await page.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
  });
  const { Varilexe } = await import('./support/browser.mjs');
  const program = new Varilexe(page);
  await page.goto(server.url);
  await program.idle();
  await program.page.locator('#page-message').filter({ hasText: 'ne garde pas les bases' }).waitFor();
  await openBases(program, [['CLASSE.VLX', lecon]]);
  await program.page.waitForFunction(() => document.querySelectorAll('#user-bases li').length === 1);
  await program.press(...toDriveD);
  assert.deepEqual(await listedOnD(program), ['[nouveau]', 'CLASSE'], await program.dump());
  await chooseFile(program, 'CLASSE');
  await program.waitForText('Choix du mode de production :');
  assert.deepEqual(program.errors, []);
});

test('a base opened or removed on D: in one tab is on D: in the others at their next listing', async () => {
  const server = await site.serve();
  const context = await site.browser.newContext();
  const open = async () => {
    const program = new Varilexe(await context.newPage());
    await program.page.goto(server.url);
    await program.idle();
    return program;
  };
  const first = await open(), second = await open();
  await openBases(first, [['CLASSE.VLX', lecon]]);
  await second.page.waitForFunction(() => document.querySelectorAll('#user-bases li').length === 1);
  assert.deepEqual(await pageList(second), ['CLASSE.VLX']);
  await second.press(...toDriveD);
  assert.deepEqual(await listedOnD(second), ['[nouveau]', 'CLASSE'], await second.dump());

  await first.page.getByRole('button', { name: 'Retirer CLASSE.VLX' }).click();
  await second.page.waitForFunction(() => document.querySelectorAll('#user-bases li').length === 0);
  await second.press('Escape');  // back to the drive menu, which opens on A:, then D: again
  await second.waitForText('lecteur D');
  await second.press('ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter');
  assert.deepEqual(await listedOnD(second), ['[nouveau]'], await second.dump());
  assert.deepEqual([...first.errors, ...second.errors], []);
  await context.close();
});

test('a file keeps its short name while others come and go, and the page shows the names the program lists', async () => {
  const program = await site.open();
  await openBases(program, [['ma base.vlx', lecon]]);
  await untilListed(program, 1);
  await openBases(program, [['ma base 2.vlx', incomplete]]);
  await untilListed(program, 2);
  assert.deepEqual(await shortNames(program), ['MABASE~1', 'MABASE~2']);
  await program.press(...toDriveD);
  assert.deepEqual(await listedOnD(program), ['[nouveau]', 'MABASE~1', 'MABASE~2'], await program.dump());
  await chooseFile(program, 'MABASE~1');
  await program.waitForText('Choix du mode de production :');  // the first file, the good base

  // The first goes, a name with accents comes: the second keeps its name, after a reload too.
  await program.page.getByRole('button', { name: 'Retirer ma base.vlx' }).click();
  await openBases(program, [['élève été.vlx', lecon]]);
  await untilListed(program, 2);
  await untilKept(program, ['ma base 2.vlx', 'élève été.vlx']);
  await program.page.reload();
  await program.idle();
  assert.deepEqual(await pageList(program), ['ma base 2.vlx', 'élève été.vlx']);
  assert.deepEqual(await shortNames(program), ['MABASE~2', 'ÉLEVEÉ~1']);
  await program.press(...toDriveD);
  assert.deepEqual(await listedOnD(program), ['[nouveau]', 'MABASE~2', 'ÉLEVEÉ~1'], await program.dump());
  await chooseFile(program, 'ÉLEVEÉ~1');
  await program.waitForText('Choix du mode de production :');
  assert.deepEqual(program.errors, []);
});

test('a file under a .VLX name that is no base stays off D:, and the page names it in French', async () => {
  const program = await site.open();
  const cases = [
    ['notes.vlx', Buffer.from('pas une base du tout\n')],
    ['vide.VLX', Buffer.alloc(0)],
    ['photo.VLX', Buffer.alloc(300 * 1024, 0xd8)],  // no record ends its text
    ['coupe.vlx', lecon.subarray(0, 41)],  // not even one whole record
  ];
  const message = program.page.locator('#page-message');
  for (const [name, bytes] of cases) {
    await drop(program, [[name, bytes]]);
    await message.filter({ hasText: `Le fichier «\u00a0${name}\u00a0» n’est pas une base de mots\u00a0: il n’a pas été ouvert.` }).waitFor();
  }
  await openBases(program, [['CLASSE.VLX', lecon]]);
  await untilListed(program, 1);
  assert.deepEqual(await pageList(program), ['CLASSE.VLX']);
  await program.press(...toDriveD);
  assert.deepEqual(await listedOnD(program), ['[nouveau]', 'CLASSE'], await program.dump());
  assert.deepEqual(program.errors, []);
});

test('a drop keeps only the .VLX files, in any case, and names the others in French', async () => {
  const program = await site.open();
  const photo = Buffer.alloc(300 * 1024, 0xd8);
  await drop(program, [['photo de classe.jpg', photo], ['Classe.Vlx', lecon], ['notes.txt', Buffer.from('x')]]);
  await untilListed(program, 1);
  const message = program.page.locator('#page-message');
  await message.filter({ hasText: '«\u00a0photo de classe.jpg\u00a0», «\u00a0notes.txt\u00a0» n’ont pas été ouverts' }).waitFor();
  assert.match(await message.textContent(), /Seuls les fichiers \.VLX sont des bases de mots/);
  await untilKept(program, ['Classe.Vlx']);
  await program.page.reload();
  await program.idle();
  assert.deepEqual(await pageList(program), ['Classe.Vlx']);
  await program.press(...toDriveD);
  assert.deepEqual(await listedOnD(program), ['[nouveau]', 'CLASSE'], await program.dump());
  assert.deepEqual(program.errors, []);
});

test('"Retirer" while D: is listed: the file is gone for the program, which says so as for any missing file', async () => {
  const program = await site.open();
  await openBases(program, [['CLASSE.VLX', lecon], ['AUTRE.VLX', lecon]]);
  await untilListed(program, 2);
  await program.press(...toDriveD);
  assert.deepEqual(await listedOnD(program), ['[nouveau]', 'AUTRE', 'CLASSE'], await program.dump());
  await program.page.getByRole('button', { name: 'Retirer CLASSE.VLX' }).click();
  await chooseFile(program, 'CLASSE');
  await program.waitForText('Fichier incomplet, production de texte impossible (ENTREE)');
  await program.press('Enter');
  await program.waitForText('Choisissez le lecteur');
  await program.press('ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter');
  assert.deepEqual(await listedOnD(program), ['[nouveau]', 'AUTRE'], await program.dump());
  assert.deepEqual(program.errors, []);
});

test('a kept base that cannot be put on D: is left out with a message, one whose name another holds gets a name of its own, and the program starts all the same', async () => {
  const program = await site.open();
  // Bases kept by an earlier version of the page: a name that is a path, bytes that are none.
  await keepRecords(program, [
    { name: 'A/B.VLX', bytes: [...lecon] },
    { name: 'CASSE.VLX', dosName: 'CASSE.VLX', bytes: 'pas des octets' },
    { name: 'BON.VLX', dosName: 'BON.VLX', order: 1, bytes: [...lecon] },
    // Named at the same time as BON.VLX by another page: it came second, it gets another name.
    { name: 'autre classe.vlx', dosName: 'BON.VLX', order: 2, bytes: [...lecon] },
  ]);
  await program.page.reload();
  await program.idle();
  assert.ok(await program.contains('COMPOSITION DE TEXTES EN ANGLAIS'), await program.dump());
  await program.page.locator('#page-message').filter({ hasText: 'La base «\u00a0CASSE.VLX\u00a0» n’a pas pu être mise sur le lecteur D' }).waitFor();
  await program.press(...toDriveD);
  assert.deepEqual(await listedOnD(program), ['[nouveau]', 'AB~1', 'AUTREC~1', 'BON'], await program.dump());
  await chooseFile(program, 'AB~1');
  await program.waitForText('Choix du mode de production :');
  // Still listed, so that it can be removed, or replaced by its file without a question.
  await program.page.getByRole('button', { name: 'Retirer CASSE.VLX' }).click();
  await untilKept(program, ['A/B.VLX', 'BON.VLX', 'autre classe.vlx']);
  await program.page.reload();
  await program.idle();
  assert.deepEqual(await pageList(program), ['A/B.VLX', 'BON.VLX', 'autre classe.vlx']);
  assert.equal(await program.page.locator('#page-message').textContent(), '');
  await keepRecords(program, [{ name: 'CASSE.VLX', dosName: 'CASSE.VLX', bytes: 'pas des octets' }]);
  await program.page.reload();
  await program.idle();
  const questions = [];
  program.page.on('dialog', (dialog) => { questions.push(dialog.message()); dialog.accept(); });
  await openBases(program, [['casse.vlx', lecon]]);
  await program.page.waitForFunction(() => [...document.querySelectorAll('#user-bases .file-name')].some((name) => name.textContent === 'casse.vlx'));
  assert.deepEqual(await shortNames(program), ['AB~1', 'BON', 'AUTREC~1', 'CASSE']);
  assert.deepEqual(questions, []);
  assert.deepEqual(program.errors, []);
});

// Every entry of the file list, row after row.
async function wholeList(program) {
  const entries = [];
  for (let row = 4; row <= 22; ++row) entries.push(...(await program.text(2, row, 48)).trim().split(/\s+/).filter((entry) => entry !== ''));
  return entries;
}

// Names that the in-browser file system's own objects use (a file named hasOwnProperty
// once stopped every listing of C:), and names of dots: on both drives each base is
// under the DOS name the program gives it, and the page lists what the program lists.
test('names of the file system\'s own objects or of dots alone: C: and D: list them by DOS names, and the page shows what D: holds', async () => {
  const objectNames = ['hasOwnProperty', '__proto__', 'constructor', 'valueOf', 'toString'];
  const overrides = { 'bases/index.txt': [...objectNames, ...objectNames.map((name) => name + '.vlx'), 'LECON.VLX'].join('\n') + '\n' };
  for (const name of objectNames) {
    overrides['bases/' + name] = lecon;
    overrides['bases/' + name + '.vlx'] = lecon;
  }
  const program = await site.open({ overrides });
  await program.press('x', 'ArrowDown', 'ArrowDown', 'Enter');
  await program.waitForText('══C:\\══');
  await program.idle();
  // Without the bases' extension a name is no base's and is left out.
  assert.deepEqual(await wholeList(program),
    ['[nouveau]', 'CONSTR~1', 'HASOWN~1', 'LECON', 'TOSTRING', 'VALUEOF', '__PROT~1'], await program.dump());
  await chooseFile(program, 'HASOWN~1');
  await program.waitForText('Choix du mode de production :');

  await program.page.reload();
  await program.idle();
  await openBases(program, [...objectNames.map((name) => [name + '.vlx', lecon]), ['..VLX', lecon], ['.vlx', lecon]]);
  await untilListed(program, objectNames.length + 2);
  await program.press(...toDriveD);
  const onD = ['CONSTR~1', 'HASOWN~1', 'TOSTRING', 'VALUEOF', '__PROT~1', '~1', '~2'];
  await program.waitForText('D:\\');
  assert.deepEqual(await wholeList(program), ['[nouveau]', ...onD], await program.dump());
  assert.deepEqual([...await shortNames(program)].sort(), onD);
  await program.press(...Array(onD.length).fill('ArrowRight'), 'Enter');  // the last, ~2
  await program.waitForText('Choix du mode de production :');
  assert.deepEqual(program.errors, []);
});

test('kept bases named "..", with an empty name, or under a name D: never lists: renamed where they can be, else said and shown absent', async () => {
  const program = await site.open();
  await keepRecords(program, [
    { name: '..', dosName: '~1', order: 1, bytes: [...lecon] },
    { name: '', order: 2, bytes: [...lecon] },
    // As an earlier version named it: a name without the extension, which D: never lists.
    { name: '..VLX', dosName: 'VLX~1', order: 3, bytes: [...lecon] },
  ]);
  await program.page.reload();
  await program.idle();
  await program.page.locator('#page-message').filter({ hasText: 'n’ont pas pu être mises sur le lecteur D' }).waitFor();
  assert.deepEqual(await pageList(program), ['..', '', '..VLX']);
  assert.deepEqual(await shortNames(program), ['absente de D', 'absente de D', '~1']);
  await program.press(...toDriveD);
  assert.deepEqual(await listedOnD(program), ['[nouveau]', '~1'], await program.dump());
  assert.deepEqual(program.errors, []);
});
