// The teachers' page: the word-base tool in the page gives the command's own messages
// beside their lines, no base while errors remain, and a good source's base, equal to
// the command's, to download or to open on drive D: of the program.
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

async function openTeacherPage() {
  const server = await site.serve();
  const page = await site.browser.newPage();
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

  const ofLine = (text) => text.split('\n').filter((line) => line.startsWith(`exemple-base.txt, ligne ${badLine} :`));
  const expected = ofLine((await command(source, 'MABASE')).messages);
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
  assert.deepEqual(await page.locator('#user-bases li span').allInnerTexts(), ['CLASSE.VLX']);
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
  const ofLine = (text) => text.split('\n').filter((line) => line.startsWith(`exemple-base.txt, ligne ${groupLine} :`));
  const expected = ofLine((await command(bytes, 'MABASE')).messages);
  assert.ok(expected.length > 0);
  assert.deepEqual(ofLine(await page.locator('#messages-text').textContent()), expected);

  await page.locator('#source-file').setInputFiles({ name: 'latin.txt', mimeType: 'text/plain', buffer: Buffer.from(example, 'latin1') });
  await page.locator('#page-message', { hasText: 'n’est pas en UTF-8' }).waitFor();
  assert.match(await page.locator('#page-message').textContent(), /il est lu en Latin-1 \(Windows\), comme le fait «\u00a0varilexe-base compile --latin1\u00a0»/);
  assert.equal(await page.locator('#source').inputValue(), example);
  await page.locator('#counts.good').waitFor();
  assert.deepEqual(errors, []);
});
