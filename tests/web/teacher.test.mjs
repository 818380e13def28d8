// The teachers' page: the word-base tool in the page gives the command's own messages
// beside their lines, no base while errors remain or while its name is no DOS name, and
// a good source's base, equal to the command's, to download or to open on drive D: of
// the program (after a question when D: holds a base of that name). The example comes
// back after a question; a browser that keeps nothing offers the text to download.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { useSite, siteDirectory, chooseFile } from './support/site.mjs';
import { Varilexe } from './support/browser.mjs';

const site = useSite();
const baseTool = process.env.VARILEXE_BASE_TOOL || path.resolve(siteDirectory, '../../build/tools/varilexe-base');
const example = await fs.readFile(path.join(siteDirectory, 'exemple-base.txt'), 'utf8');

// The command on a source saved as SOURCENAME, compiled into NAME.VLX: its messages
// (stderr) and the base it wrote.
async function command(source, name, sourceName = 'exemple-base.txt') {
  const directory = await fs.mkdtemp(path.join(os.tmpdir(), 'varilexe-base-'));
  try {
    await fs.writeFile(path.join(directory, sourceName), source);
    let messages = '';
    try {
      execFileSync(baseTool, ['compile', sourceName, name + '.VLX'], { cwd: directory, encoding: 'utf8', stdio: 'pipe' });
    } catch (error) {
      messages = error.stderr;
    }
    const base = await fs.readFile(path.join(directory, name + '.VLX')).catch(() => null);
    return { messages, base };
  } finally {
    await fs.rm(directory, { recursive: true, force: true });
  }
}

// Until the page has asked count questions (window.confirm).
async function untilAsked(questions, count) {
  for (let tries = 0; questions.length < count; ++tries) {
    assert.ok(tries < 500, `no question asked after ${questions.length}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function openTeacherPage({ context = null, initScript = null, server = null } = {}) {
  server = server || await site.serve();
  const page = await (context || site.browser).newPage();
  if (initScript !== null) await page.addInitScript(initScript);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url + 'base.html');
  await page.locator('#counts.good').waitFor();
  return { page, errors, server };
}

test('an error is shown beside its line, as the command words it, and no base is offered', async () => {
  const { page, errors } = await openTeacherPage();
  assert.equal(await page.locator('#source').inputValue(), example, 'the documented example is offered');
  assert.equal(await page.locator('#samples li').count(), 8);
  const firstSamples = await page.locator('#samples li').allInnerTexts();
  await page.getByRole('button', { name: 'D’autres phrases' }).click();
  assert.notDeepEqual(await page.locator('#samples li').allInnerTexts(), firstSamples, 'more sentences');

  const lines = example.split('\n');
  const badLine = 12;
  lines.splice(badLine - 1, 0, '[COMPLEMENTS]');
  const source = lines.join('\n');
  await page.locator('#source').fill(source);
  const note = page.locator(`#notes > div:nth-child(${badLine})`);
  await note.and(page.locator('.error')).waitFor();
  assert.match(await note.textContent(), /catégorie inconnue \[COMPLEMENTS\]/);
  assert.equal(await page.locator(`#notes > div:nth-child(${badLine - 1})`).textContent(), '');

  // The example typed over is the teacher's own text: the messages name its file.
  const ofLine = (text) => text.split('\n').filter((line) => line.startsWith(`MABASE.txt, ligne ${badLine} :`));
  const expected = ofLine((await command(source, 'MABASE', 'MABASE.txt')).messages);
  assert.ok(expected.length > 0);
  assert.deepEqual(ofLine(await page.locator('#messages-text').textContent()), expected);

  assert.equal(await page.locator('#download-base').isDisabled(), true);
  assert.equal(await page.locator('#open-on-d').isDisabled(), true);
  assert.equal(await page.locator('#samples li').count(), 0);
  assert.deepEqual(errors, []);
});

test('a good source: its base as the command writes it, downloaded and opened on D: of the program', async () => {
  const { page, errors } = await openTeacherPage();
  await page.locator('#base-name').fill('classe');
  await page.locator('#counts.good', { hasText: 'CLASSE.VLX' }).waitFor();
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Télécharger la base .VLX' }).click(),
  ]);
  assert.equal(download.suggestedFilename(), 'CLASSE.VLX');
  const { base } = await command(example, 'CLASSE');
  assert.ok(base !== null);
  assert.deepEqual(await fs.readFile(await download.path()), base);

  await page.getByRole('button', { name: 'Ouvrir sur le lecteur D du programme' }).click();
  const program = new Varilexe(page);
  await page.waitForURL((url) => !url.pathname.endsWith('base.html'));
  await program.idle();
  assert.deepEqual(await page.locator('#user-bases li .file-name').allInnerTexts(), ['CLASSE.VLX']);
  await program.press('x', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter');
  await program.waitForText('D:\\');
  await chooseFile(program, 'CLASSE');
  await program.waitForText('Choix du mode de production :');
  assert.deepEqual(errors, []);
  assert.deepEqual(program.errors, []);
});

test('a lone half of a UTF-16 pair is told for what it is, and a Latin-1 file is read as Latin-1 and said so', async () => {
  const { page, errors } = await openTeacherPage();
  const lines = example.split('\n');
  const groupLine = lines.findIndex((line) => line === '[ATTRIBUTS]') + 2;  // the first group of the heading
  lines[groupLine - 1] += ' b\uD800y';
  // Typed into the page itself: the driver's own text would arrive with U+FFFD instead.
  await page.locator('#source').evaluate((source, line) => {
    const text = source.value.split('\n');
    text[line - 1] += ' b' + String.fromCharCode(0xd800) + 'y';
    source.value = text.join('\n');
    source.dispatchEvent(new Event('input'));
  }, groupLine);
  const note = page.locator(`#notes > div:nth-child(${groupLine})`);
  await note.and(page.locator('.error')).waitFor();
  assert.match(await note.textContent(), /moitié isolée d'une paire UTF-16, U\+D800 \(octets 0xED 0xA0 0x80\)/);
  // The command on a file that holds the same three bytes says the same.
  const [before, after] = lines.join('\n').split('\uD800');
  const bytes = Buffer.concat([Buffer.from(before), Buffer.from([0xed, 0xa0, 0x80]), Buffer.from(after)]);
  const ofLine = (text) => text.split('\n').filter((line) => line.startsWith(`MABASE.txt, ligne ${groupLine} :`));
  const expected = ofLine((await command(bytes, 'MABASE', 'MABASE.txt')).messages);
  assert.ok(expected.length > 0);
  assert.deepEqual(ofLine(await page.locator('#messages-text').textContent()), expected);

  await page.locator('#source-file').setInputFiles({ name: 'latin.txt', mimeType: 'text/plain', buffer: Buffer.from(example, 'latin1') });
  await page.locator('#page-message', { hasText: 'n’est pas en UTF-8' }).waitFor();
  assert.match(await page.locator('#page-message').textContent(), /il est lu en Latin-1 \(Windows\), comme le fait «\u00a0varilexe-base compile --latin1\u00a0»/);
  assert.equal(await page.locator('#source').inputValue(), example);
  await page.locator('#counts.good').waitFor();
  assert.deepEqual(errors, []);
});

test('a teacher\'s small faults are told beside their lines as the command tells them', async () => {
  const { page, errors } = await openTeacherPage();
  const source = example
    .replace('[COMPLEMENTS D\'OBJET]', '[Compléments d’objet]')  // a word processor's apostrophe
    .replace('funny books', 'funny books\ncomics')
    .replace('what a lovely day!', 'nice day , isn\'t it ?\nwhat a lovely day it is today, Ann');
  const lines = source.split('\n');
  const lineOf = (text) => lines.indexOf(text) + 1;
  await page.locator('#source').fill(source);
  const expected = [
    [lines.lastIndexOf('comics') + 1, `« comics » est déjà dans la catégorie (ligne ${lineOf('comics')})`],
    [lineOf('nice day , isn\'t it ?'), 'espace avant « , » dans « nice day , isn\'t it ? » : en anglais, la ponctuation suit le mot sans espace'],
    [lineOf('what a lovely day it is today, Ann'), 'phrase non découpée de 34 caractères, 33 au plus'],
  ];
  for (const [line, text] of expected) {
    const note = page.locator(`#notes > div:nth-child(${line})`);
    await note.filter({ hasText: text }).waitFor();
  }
  // Word for word the command's messages, the heading known by both.
  // The page names the file the teacher writes once the example is changed.
  const { messages } = await command(source, 'MABASE', 'MABASE.txt');
  assert.doesNotMatch(messages, /catégorie inconnue/);
  const told = (text) => text.split('\n').filter((line) => line.startsWith('MABASE.txt, ligne '));
  assert.equal(told(messages).length, 3, messages);
  assert.deepEqual(told(await page.locator('#messages-text').textContent()), told(messages));
  assert.deepEqual(errors, []);
});

test('the base\'s name is a DOS name, checked as it is typed, in French', async () => {
  const { page, errors } = await openTeacherPage();
  const message = page.locator('#name-message');
  const cases = [
    // typed, the file name (null: refused)
    ['A/B', null], ['ma base', null], ['NEUFCHARS', null], ['A.B', null], ['', null],
    ['classe', 'CLASSE.VLX'], ['élève', 'ÉLEVE.VLX'], ['cm1_b~2', 'CM1_B~2.VLX'], ['lecon.vlx', 'LECON.VLX'],
    // DOS takes these for its devices; names that only look like them are names.
    ['CON', null], ['nul', null], ['Lpt9.vlx', null], ['com1', null], ['aux', null], ['prn', null],
    ['com10', 'COM10.VLX'], ['lpt0', 'LPT0.VLX'], ['console', 'CONSOLE.VLX'],
  ];
  const device = (typed) => `« ${typed.replace(/\.vlx$/i, '')} » : sous DOS, ce nom désigne un périphérique ` +
    '(CON, PRN, AUX, NUL, COM1 à COM9, LPT1 à LPT9) et non un fichier ; choisissez un autre nom pour la base.';
  for (const [typed, fileName] of cases) {
    await page.locator('#base-name').fill(typed);
    if (fileName === null) {
      const isDevice = /^(con|nul|aux|prn|com\d|lpt\d)(\.vlx)?$/i.test(typed);
      await message.filter({ hasText: typed === '' ? 'Donnez un nom à la base.' : isDevice ? device(typed) : 'Le nom de la base doit être un nom DOS\u00a0:' }).waitFor();
      await page.locator('#counts.good').waitFor();
      assert.equal(await page.locator('#open-on-d').isDisabled(), true, typed);
      assert.equal(await page.locator('#download-base').isDisabled(), true, typed);
    } else {
      await page.locator('#counts.good', { hasText: fileName }).waitFor();
      assert.equal(await message.textContent(), '', typed);
      assert.equal(await page.locator('#open-on-d').isDisabled(), false, typed);
    }
  }
  assert.deepEqual(errors, []);
});

test('opening on D: asks before replacing a base of the same DOS name, whatever its case; an open program takes it', async () => {
  const context = await site.browser.newContext();
  const server = await site.serve();
  const program = new Varilexe(await context.newPage());
  await program.page.goto(server.url);
  await program.idle();
  const lecon = await fs.readFile(path.join(siteDirectory, 'bases', 'LECON.VLX'));
  await program.page.setInputFiles('#base-files', [{ name: 'mabase.vlx', mimeType: 'application/octet-stream', buffer: lecon }]);
  await program.page.waitForFunction(() => document.querySelectorAll('#user-bases li').length === 1);

  const { page, errors } = await openTeacherPage({ context, server });
  await page.locator('#base-name').fill('MaBase');
  await page.locator('#counts.good', { hasText: 'MABASE.VLX' }).waitFor();
  const questions = [];
  let answer = false;
  page.on('dialog', (dialog) => {
    questions.push(dialog.message());
    if (answer) dialog.accept(); else dialog.dismiss();
  });
  await page.getByRole('button', { name: 'Ouvrir sur le lecteur D du programme' }).click();
  await untilAsked(questions, 1);
  assert.match(questions[0], /«\u00a0MABASE\u00a0» \(fichier «\u00a0mabase\.vlx\u00a0»\) est déjà sur le lecteur D/);
  assert.ok(page.url().endsWith('base.html'), 'refused: the page stays');
  assert.deepEqual(await program.page.locator('#user-bases li .file-name').allInnerTexts(), ['mabase.vlx']);

  answer = true;
  await page.getByRole('button', { name: 'Ouvrir sur le lecteur D du programme' }).click();
  await page.waitForURL((url) => !url.pathname.endsWith('base.html'));
  // The program open beside it takes the base in place of the other, without a reload.
  await program.page.waitForFunction(() => document.querySelector('#user-bases li .file-name').textContent === 'MABASE.VLX');
  for (const shown of [program, new Varilexe(page)]) {
    await shown.idle();
    assert.deepEqual(await shown.page.locator('#user-bases li .dos-name').allInnerTexts(), ['MABASE']);
    await shown.press('x', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter');
    await shown.waitForText('D:\\');
    assert.deepEqual((await shown.text(2, 4, 48)).trim().split(/\s+/), ['[nouveau]', 'MABASE'], await shown.dump());
    await chooseFile(shown, 'MABASE');
    await shown.waitForText('Choix du mode de production :');
    assert.deepEqual(shown.errors, []);
  }
  assert.equal(questions.length, 2);
  assert.deepEqual(errors, []);
  await context.close();
});

test('"Reprendre l\'exemple" asks before replacing a text that is not the example', async () => {
  const { page, errors } = await openTeacherPage();
  const questions = [];
  let answer = false;
  page.on('dialog', (dialog) => {
    questions.push(dialog.message());
    if (answer) dialog.accept(); else dialog.dismiss();
  });
  const retake = page.getByRole('button', { name: 'Reprendre l’exemple' });
  await retake.click();  // the example itself: nothing to lose, no question
  assert.equal(await page.locator('#source').inputValue(), example);
  assert.equal(questions.length, 0);

  const mine = example.replace('[SUJETS (singulier)]', '[SUJETS (singulier)]\nmy own pupil');
  await page.locator('#source').fill(mine);
  await retake.click();
  await untilAsked(questions, 1);
  assert.match(questions[0], /Remplacer le texte de la base par l’exemple\u00a0\?/);
  assert.equal(await page.locator('#source').inputValue(), mine, 'refused: the text stays');
  answer = true;
  await retake.click();
  await page.waitForFunction((text) => document.getElementById('source').value === text, example);
  assert.equal(questions.length, 2);
  assert.deepEqual(errors, []);
});

test('a browser that keeps nothing: the page says so in French and offers the text to download', async () => {
  const refuse = () => {
    Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('refused', 'SecurityError'); } });
  };
  const { page, errors } = await openTeacherPage({ initScript: refuse });
  await page.locator('#page-message').filter({ hasText: 'Le navigateur ne garde pas le texte de la base' }).waitFor();
  const mine = example + '\n';
  await page.locator('#source').fill(mine);
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Télécharger le texte', exact: true }).click(),
  ]);
  assert.equal(download.suggestedFilename(), 'MABASE.txt', 'the example typed over is the teacher\'s own text');
  assert.equal(await fs.readFile(await download.path(), 'utf8'), mine);
  assert.deepEqual(errors, []);
});

test('the draft keeps its base\'s name and its file\'s name through a reload, and opening on D: again replaces its base', async () => {
  const context = await site.browser.newContext();
  const { page, errors } = await openTeacherPage({ context });
  const questions = [];
  page.on('dialog', (dialog) => { questions.push(dialog.message()); dialog.accept(); });
  const lines = example.split('\n');
  const badLine = 12;
  lines.splice(badLine - 1, 0, '[COMPLEMENTS]');
  await page.locator('#source-file').setInputFiles({ name: 'cm1.txt', mimeType: 'text/plain', buffer: Buffer.from(lines.join('\n')) });
  await page.locator('#base-name').fill('cm1b');
  await page.locator('#counts.bad').waitFor();
  const messageOfLine = page.locator('#messages-text', { hasText: `cm1.txt, ligne ${badLine} :` });
  await messageOfLine.waitFor({ state: 'attached' });
  await page.locator('#source').fill(example);  // mended, typed over
  await page.locator('#counts.good', { hasText: 'CM1B.VLX' }).waitFor();
  await page.getByRole('button', { name: 'Ouvrir sur le lecteur D du programme' }).click();
  await page.waitForURL((url) => !url.pathname.endsWith('base.html'));

  await page.goto(page.url() + 'base.html');  // a fresh load, not the page kept in the history
  await page.locator('#counts.good', { hasText: 'CM1B.VLX' }).waitFor();
  assert.equal(await page.locator('#base-name').inputValue(), 'cm1b');
  assert.equal(await page.locator('#source').inputValue(), example);
  await page.locator('#source').fill(lines.join('\n'));
  await messageOfLine.waitFor({ state: 'attached' });  // still the file that was opened
  await page.locator('#source').fill(example);
  await page.locator('#counts.good', { hasText: 'CM1B.VLX' }).waitFor();
  await page.getByRole('button', { name: 'Ouvrir sur le lecteur D du programme' }).click();
  await untilAsked(questions, 1);
  assert.match(questions[0], /«\u00a0CM1B\u00a0» \(fichier «\u00a0CM1B\.VLX\u00a0»\) est déjà sur le lecteur D/);
  await page.waitForURL((url) => !url.pathname.endsWith('base.html'));
  const program = new Varilexe(page);
  await program.idle();
  assert.deepEqual(await page.locator('#user-bases li .file-name').allInnerTexts(), ['CM1B.VLX'], 'one base, replaced');
  assert.deepEqual(errors, []);
  await context.close();
});
