// The first screens in the page: the logo, the selection screen, the drives.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { useSite, siteDirectory, toDriveC } from './support/site.mjs';

const site = useSite();

// The PC palette as the page must paint it, by colour number.
const pcColours = ['rgb(0, 0, 0)', 'rgb(0, 0, 170)', 'rgb(0, 170, 0)', 'rgb(0, 170, 170)', 'rgb(170, 0, 0)',
                   'rgb(170, 0, 170)', 'rgb(170, 85, 0)', 'rgb(170, 170, 170)', 'rgb(85, 85, 85)',
                   'rgb(85, 85, 255)', 'rgb(85, 255, 85)', 'rgb(85, 255, 255)', 'rgb(255, 85, 85)',
                   'rgb(255, 85, 255)', 'rgb(255, 255, 85)', 'rgb(255, 255, 255)'];

async function paintedColours(program, column, row) {
  return program.page.evaluate(([c, r]) => {
    const cell = document.querySelectorAll('#screen > div')[r - 1].children[c - 1];
    const style = getComputedStyle(cell);
    return { foreground: style.color, background: style.backgroundColor };
  }, [column, row]);
}

async function expectCell(program, column, row, text, attribute) {
  assert.equal(await program.text(column, row, [...text].length), text, `text at ${column},${row}` + await program.dump());
  assert.equal(await program.attribute(column, row), attribute, `attribute at ${column},${row}`);
  assert.deepEqual(await paintedColours(program, column, row),
                   { foreground: pcColours[attribute & 15], background: pcColours[(attribute >> 4) & 7] },
                   `colours at ${column},${row}`);
}

test('the logo is the file varilogo, every attribute as stored, and waits for a key', async () => {
  const program = await site.open();
  const logo = await fs.readFile(path.join(siteDirectory, 'varilogo'));
  const attributes = await program.page.evaluate(() => {
    const all = [];
    for (let row = 1; row <= 25; ++row)
      for (let column = 1; column <= 80; ++column) all.push(window.varilexe.attribute(column, row));
    return all;
  });
  assert.deepEqual(attributes, [...logo].filter((_, i) => i % 2 === 1));
  const rows = await program.screen();
  assert.equal(rows.length, 25);
  for (const row of rows) assert.equal([...row].length, 80);
  // Printable bytes stand as themselves, the frame as its box-drawing glyphs.
  for (let cell = 0; cell < 2000; ++cell) {
    const byte = logo[2 * cell];
    if (byte >= 0x20 && byte < 0x7F) assert.equal([...rows[Math.floor(cell / 80)]][cell % 80], String.fromCharCode(byte));
  }
  await expectCell(program, 9, 3, '╔', logo[2 * (2 * 80 + 8) + 1]);
  assert.ok(await program.contains('COMPOSITION DE TEXTES EN ANGLAIS'), await program.dump());
  const rendered = await paintedColours(program, 1, 1);
  assert.deepEqual(rendered, { foreground: pcColours[logo[1] & 15], background: pcColours[(logo[1] >> 4) & 7] });

  // Keys that give the console nothing leave the logo standing.
  await program.press('Shift', 'Control', 'F11', 'F12');
  assert.ok(await program.contains('COMPOSITION DE TEXTES EN ANGLAIS'), await program.dump());
  assert.equal(await program.page.title(), 'VARILEXE');
  assert.equal(await program.page.getAttribute('html', 'lang'), 'fr');
  assert.equal(await program.page.evaluate(() => document.activeElement.id), 'screen');
  assert.equal(await program.page.evaluate(() => document.querySelector('.cursor').hidden), true, 'no cursor');
  assert.deepEqual(program.errors, []);
});

test('the selection screen: its texts in their PC colours', async () => {
  const program = await site.open();
  await program.press('F1');  // any key leaves the logo, F1 too
  await expectCell(program, 1, 1, '║ VARILEXE', 0x70);
  await expectCell(program, 26, 1, '║ SELECTION DE LA BASE DE MOTS', 0x70);
  await expectCell(program, 70, 1, '║ ANGLAIS ║', 0x70);
  await expectCell(program, 3, 5, 'Choisissez le lecteur sur lequel vous souhaitez', 0x03);
  await expectCell(program, 54, 4, 'POUR', 0x0F);
  await expectCell(program, 54, 6, 'Choisir lecteur', 0x03);
  await expectCell(program, 73, 6, 'ENTREE', 0x0F);
  await expectCell(program, 22, 9, 'lecteur A', 0x0F);  // the selected entry
  await expectCell(program, 22, 11, 'lecteur B', 0x70);
  await expectCell(program, 1, 25, '║nouveau     ║', 0x70);
  await expectCell(program, 15, 25, 'Choisissez la base de mots', 0x70);
});

test('drives: A: refused, C: holds the listed bases that could be fetched, D: is empty', async () => {
  const program = await site.open({
    overrides: { 'bases/index.txt': 'LECON.VLX\r\n\nABSENT.VLX\n../varilogo\nANIMAUX.VLX\nLECON.VLX\n' },
  });
  await program.press('x', 'Enter');  // lecteur A
  await program.waitForText('unité de disque non valide (ENTREE)');
  await program.press('Enter', ...['ArrowDown', 'ArrowDown', 'Enter']);
  await program.waitForText('══C:\\══');
  const files = (await program.text(2, 4, 48)).trim().split(/\s+/);
  assert.deepEqual(files, ['[nouveau]', 'ANIMAUX', 'LECON'], await program.dump());
  assert.ok(program.server.requests.some((p) => p.endsWith('/bases/ABSENT.VLX')), 'the absent base was asked for');
  assert.ok(!program.server.requests.some((p) => p.includes('..')), 'a path in the list is never fetched');

  await program.press('Escape', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter');  // the drives again (on A:), then D:
  await program.waitForText('══D:\\══');
  assert.equal((await program.text(2, 4, 48)).trim(), '[nouveau]', await program.dump());
  assert.deepEqual(program.errors, []);
});

test('the base list of a school that adds its own base, with a name that is no DOS name', async () => {
  const lesson = await fs.readFile(path.join(siteDirectory, 'bases', 'LECON.VLX'));
  const program = await site.open({
    overrides: { 'bases/index.txt': 'Vocabulaire anglais.vlx\n', 'bases/Vocabulaire anglais.vlx': lesson },
  });
  await program.press(...toDriveC);
  await program.waitForText('══C:\\══');
  const files = (await program.text(2, 4, 48)).trim().split(/\s+/);
  assert.equal(files.length, 2, await program.dump());
  await program.press('ArrowRight', 'Enter');
  await program.waitForText('Choix du mode de production :');
  assert.equal(await program.text(1, 25, 14), `║VOCABU~1 ${lesson.length / 42}║`);
});
