// A text of each pupil's own, kept against a closed tab: two pages that start in the same
// second draw different texts; the text in production or in the editor is kept in the
// browser as it changes and shown, whole, at the next start, to download, print, hear
// or delete; the pupil's name stands above what the page prints or saves; a browser that
// refuses its storage, or had kept nothing from before, is said to under the screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import { useSite, intoSentenceMode } from './support/site.mjs';
import { Varilexe } from './support/browser.mjs';
import { installSpeechRecorder, recorded, schoolVoices } from './support/speech-recorder.mjs';

const site = useSite();
const refusedLine = 'Ce navigateur refuse de garder des données pour cette page';
const nothingKeptLine = 'Ce navigateur n’a rien gardé d’une visite précédente';

async function openIn(context, server, { time = null, voices = false } = {}) {
  const page = await context.newPage();
  if (time !== null) await page.clock.setFixedTime(time);
  if (voices) await installSpeechRecorder(page, { voices: schoolVoices });
  const program = new Varilexe(page);
  await page.goto(server.url);
  await program.idle();
  return program;
}

const shownText = (program) => program.page.evaluate(() => window.varilexe.text());
const keptSentences = (page) => page.locator('#held-text-sentences li').allInnerTexts();
const note = (page) => page.locator('#keeping-note').textContent();

test('two pages that choose the same base in the same second draw different sentences', async () => {
  const server = await site.serve();
  const time = new Date('2026-03-02T09:15:00');
  const texts = [];
  for (let index = 0; index < 2; ++index) {
    const context = await site.browser.newContext();
    const program = await openIn(context, server, { time });
    await intoSentenceMode(program);
    await program.press('a', 'a');  // two accepted, the third proposed
    texts.push(await shownText(program));
    await context.close();
  }
  assert.equal(texts[0].length, 3);
  assert.notDeepEqual(texts[1], texts[0]);
});

test('a text in production, then one in the editor, each kept through a closed tab and shown whole; saved, printed, heard, deleted', async () => {
  const context = await site.browser.newContext();
  const server = await site.serve();

  // A browser that kept nothing before is said to; the text in production is kept.
  const first = await openIn(context, server);
  assert.match(await note(first.page), new RegExp(nothingKeptLine));
  assert.equal(await first.page.locator('#held-text').isVisible(), false);
  await intoSentenceMode(first);
  await first.press('a', 'a');
  const production = (await shownText(first)).slice(0, 2);  // without the third proposal
  await first.page.close();

  const second = await openIn(context, server);
  assert.equal(await note(second.page), '', 'the browser has kept the first visit');
  assert.equal(await second.page.locator('#held-text h2').textContent(), 'Votre texte de la dernière fois');
  assert.deepEqual(await keptSentences(second.page), production);
  assert.match(await second.page.locator('#held-text-about').textContent(), /^Base LECON, .*pendant la production\.$/);
  assert.ok(await second.contains('COMPOSITION DE TEXTES EN ANGLAIS'), 'the program starts afresh');

  // A text of two sentences, the first corrected in the editor.
  await intoSentenceMode(second);
  await second.press('a', 'a', 's');
  await second.waitForText('Souhaitez-vous:');
  const written = await shownText(second);
  assert.equal(written.length, 2);
  await second.press('Enter');
  await second.waitForText('MODIFICATION');
  await second.press('ArrowRight', 'x');
  const editor = [...await shownText(second), written[1]];  // the sentence under the cursor, as corrected
  assert.notEqual(editor[0], written[0]);
  await second.page.locator('#pupil-name').fill('  Camille   Martin ');
  assert.deepEqual(await keptSentences(second.page), production, 'last time\'s text stays shown meanwhile');
  await second.page.close();

  const third = await openIn(context, server, { voices: true });
  assert.deepEqual(await keptSentences(third.page), editor);
  assert.match(await third.page.locator('#held-text-about').textContent(), /^Base LECON, .*dans l’éditeur\.$/);
  assert.equal(await third.page.locator('#pupil-name').inputValue(), '  Camille   Martin ', 'the name is kept on this device');

  const [download] = await Promise.all([
    third.page.waitForEvent('download'),
    third.page.getByRole('button', { name: 'Télécharger (.txt)' }).click(),
  ]);
  assert.match(download.suggestedFilename(), /^LECON-\d{4}-\d{2}-\d{2}\.txt$/);
  const saved = await fs.readFile(await download.path(), 'utf8');
  const lines = saved.split('\n');
  assert.equal(lines[0], 'Nom de l’élève\u00a0: Camille Martin');
  assert.match(lines[1], /^Texte VARILEXE sur la base LECON, /);
  assert.deepEqual(lines.slice(3), [...editor, '']);

  await third.page.evaluate(() => { window.printDialogs = 0; window.print = () => { window.printDialogs += 1; }; });
  await third.page.getByRole('button', { name: 'Imprimer' }).click();
  assert.equal(await third.page.evaluate(() => window.printDialogs), 1);
  assert.equal(await third.page.locator('#printout-text').textContent(), saved);
  await third.page.emulateMedia({ media: 'print' });
  assert.equal(await third.page.locator('#printout').isVisible(), true);
  assert.equal(await third.page.locator('main').isVisible(), false);
  await third.page.emulateMedia({ media: 'screen' });

  await third.page.locator('#held-text').getByRole('button', { name: 'Écouter' }).click();
  await third.page.waitForFunction(() => window.speechRecorder.silent() && window.speechRecorder.record.spoken.length === 2);
  assert.deepEqual((await recorded(third.page)).spoken.map((utterance) => utterance.text), editor);

  third.page.once('dialog', (dialog) => dialog.accept());
  await third.page.getByRole('button', { name: 'Supprimer' }).click();
  await third.page.locator('#held-text').waitFor({ state: 'hidden' });
  await third.page.close();
  const fourth = await openIn(context, server);
  assert.equal(await fourth.page.locator('#held-text').isVisible(), false, 'deleted for good');
  for (const program of [first, second, third, fourth]) assert.deepEqual(program.errors, []);
  await context.close();
});

test('a browser that refuses its storage: a line under the screen says that the text is not kept', async () => {
  const context = await site.browser.newContext();
  await context.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('refused', 'SecurityError'); } });
  });
  const program = await openIn(context, await site.serve());
  assert.match(await note(program.page), new RegExp(refusedLine));
  await intoSentenceMode(program);
  await program.press('a');
  assert.equal(await program.page.locator('#held-text').isVisible(), false);
  assert.deepEqual(program.errors, []);
  await context.close();
});
