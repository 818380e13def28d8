// The first screens in the page: the logo, the selection screen, the drives.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { useSite, siteDirectory, toDriveC } from './support/site.mjs';
import { pcColours } from './support/pixels.mjs';

const site = useSite();

// The colours painted in a cell of the canvas: its background is its most frequent
// colour, its foreground the PC colour nearest to the pixel farthest from the
// background (letters are smoothed at their edges); none for a blank cell.
async function paintedColours(program, column, row) {
  return program.page.evaluate(([c, r, palette]) => {
    const { cellWidth: w, cellHeight: h } = window.varilexe.layout();
    const pixels = document.querySelector('#screen canvas').getContext('2d').getImageData((c - 1) * w, (r - 1) * h, w, h).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4) {
      const rgb = [pixels[i], pixels[i + 1], pixels[i + 2]];
      const key = rgb.join();
      counts.set(key, { rgb, count: (counts.get(key)?.count || 0) + 1 });
    }
    const sorted = [...counts.values()].sort((a, b) => b.count - a.count);
    const background = sorted[0].rgb;
    const distance = (a, b) => a.reduce((sum, v, i) => sum + (v - b[i]) ** 2, 0);
    const farthest = sorted.reduce((best, entry) => (distance(entry.rgb, background) > distance(best.rgb, background) ? entry : best));
    const hex = (rgb) => '#' + rgb.map((v) => v.toString(16).padStart(2, '0')).join('');
    const rgbOf = (colour) => [1, 3, 5].map((i) => parseInt(colour.slice(i, i + 2), 16));
    const nearest = palette.reduce((best, colour) => (distance(rgbOf(colour), farthest.rgb) < distance(rgbOf(best), farthest.rgb) ? colour : best));
    return { foreground: farthest === sorted[0] ? null : nearest, background: hex(background) };
  }, [column, row, pcColours]);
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
  assert.equal(rendered.background, pcColours[(logo[1] >> 4) & 7]);

  // Keys that give the console nothing leave the logo standing.
  await program.press('Shift', 'Control', 'F11', 'F12');
  assert.ok(await program.contains('COMPOSITION DE TEXTES EN ANGLAIS'), await program.dump());
  assert.equal(await program.page.title(), 'VARILEXE');
  assert.equal(await program.page.getAttribute('html', 'lang'), 'fr');
  assert.equal(await program.page.evaluate(() => document.activeElement.id), 'keys');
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
