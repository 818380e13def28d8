// The user's own bases on drive D:: opened through the file picker, listed by the
// program's file selector under their DOS names, kept by the browser across a reload,
// replaced after a question, removed with "Retirer".
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { useSite, siteDirectory, chooseFile } from './support/site.mjs';
import { Varilexe } from './support/browser.mjs';

const site = useSite();
const lecon = await fs.readFile(path.join(siteDirectory, 'bases', 'LECON.VLX'));

// Keys from the logo to the file list of drive D:.
const toDriveD = ['x', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter'];

async function openBases(program, files) {
  await program.page.setInputFiles('#base-files', files.map(([name, buffer]) => ({ name, mimeType: 'application/octet-stream', buffer })));
}

async function listedOnD(program) {
  await program.waitForText('D:\\');
  return (await program.text(2, 4, 48)).trim().split(/\s+/);
}

async function pageList(program) {
  return program.page.locator('#user-bases li span').allInnerTexts();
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
  await program.press(...toDriveD);
  assert.deepEqual(await listedOnD(program), ['[nouveau]', 'CLASSE'], await program.dump());
  assert.deepEqual(program.errors, []);
});

test('names that are not DOS names get aliases; a file that is no base gets the report of an incomplete one', async () => {
  const program = await site.open();
  await openBases(program, [['ma base de classe.vlx', Buffer.from('pas une base du tout\n')]]);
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
  await openBases(program, [['CLASSE.VLX', Buffer.from('pas une base')]]);
  await program.page.waitForFunction(() => document.querySelectorAll('#user-bases li').length === 1);
  const questions = [];
  program.page.on('dialog', (dialog) => { questions.push(dialog.message()); dialog.accept(); });
  await openBases(program, [['classe.vlx', lecon]]);
  await program.page.waitForFunction(() => document.querySelector('#user-bases li span').textContent === 'classe.vlx');
  assert.equal(questions.length, 1);
  assert.match(questions[0], /CLASSE\.VLX/);
  assert.deepEqual(await pageList(program), ['classe.vlx']);
  await program.press(...toDriveD);
  const listed = await listedOnD(program);
  assert.equal(listed.length, 2, await program.dump());
  await chooseFile(program, listed[1]);
  await program.waitForText('Choix du mode de production :');  // the second file, a good base

  await program.page.getByRole('button', { name: 'Retirer classe.vlx' }).click();
  assert.deepEqual(await pageList(program), []);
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
