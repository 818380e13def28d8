// Copying the screen: Ctrl+A and Ctrl+C give the screen's rows without their trailing
// blanks, or, while the program shows its text window, the English text it holds; a
// selection that runs out of the window gives rows again; the keys go on to the
// program afterwards.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useSite, toDriveC, chooseFile } from './support/site.mjs';
import { launchFirefox, FirefoxVarilexe } from './support/firefox.mjs';

const site = useSite();

// A key with Ctrl held, as both drivers can.
async function withControl(page, key) {
  await page.keyboard.down('Control');
  await page.keyboard.press(key);
  await page.keyboard.up('Control');
}

// What Ctrl+C puts on the clipboard, as the page's copy gives it.
async function copied(page) {
  await page.evaluate(() => {
    window.copied = null;
    window.addEventListener('copy', (event) => { window.copied = event.clipboardData.getData('text/plain'); }, { once: true });
  });
  await withControl(page, 'c');
  return page.evaluate(() => window.copied);
}

async function checkCopies(program) {
  const page = program.page;
  await program.press('x');
  await program.waitForText('SELECTION DE LA BASE DE MOTS');
  await withControl(page, 'a');
  const rows = await program.screen();
  assert.equal(await copied(page), rows.map((row) => row.trimEnd()).join('\n'), 'the whole screen, row by row');

  await program.press(...toDriveC.slice(1));
  await chooseFile(program, 'LECON');
  await program.waitForText('Choix du mode de production :');
  await program.press('ArrowDown', 'Enter', 'a');
  await program.waitForText('PHRASES PAR PHRASES');
  const sentences = await page.evaluate(() => window.varilexe.text());
  assert.equal(sentences.length, 2);
  await withControl(page, 'a');
  assert.equal(await copied(page), sentences.join(' '), 'the text window\'s English');

  // From the title row into the text window: rows, each without its trailing blanks.
  await page.evaluate(() => {
    const rows = document.querySelectorAll('.text-layer > div');
    const range = document.createRange();
    range.setStart(rows[0], 0);
    range.setEnd(rows[2], rows[2].childNodes.length);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
  });
  const screen = await program.screen();
  assert.equal(await copied(page), screen.slice(0, 3).map((row) => row.trimEnd()).join('\n'));

  // The keys are the program's again.
  await program.press('a');
  assert.equal((await page.evaluate(() => window.varilexe.text())).length, 3, 'the next sentence accepted');
  assert.deepEqual(program.errors, []);
}

test('Chromium: Ctrl+A and Ctrl+C copy the screen\'s rows without trailing blanks, the text window\'s English as text', async () => {
  await checkCopies(await site.open());
});

test('Firefox: Ctrl+A and Ctrl+C copy the screen\'s rows without trailing blanks, the text window\'s English as text', async () => {
  const server = await site.serve();
  const firefox = await launchFirefox();
  try {
    await checkCopies(await FirefoxVarilexe.open(firefox, server.url));
  } finally {
    await firefox.close();
  }
});
