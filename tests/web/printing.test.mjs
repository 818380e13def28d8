// Printing in the page: Enter at the sheet prompt opens the print dialog on the print
// view, whose text is the printout that the terminal edition's printer receives for the
// same session (made on the scripted machine), translated as for the spooler, under the
// pupil's name when one is given; the same text is offered as a download.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs/promises';
import path from 'node:path';
import { useSite, siteDirectory, toDriveC, chooseFile } from './support/site.mjs';

const site = useSite();
const time = new Date('2026-03-02T09:15:00');
const scriptedPrintout = process.env.VARILEXE_SCRIPTED_PRINTOUT ||
                         path.resolve(siteDirectory, '../../build/tests/web/scripted_printout');

// Sentence by sentence, two sentences accepted, the end of the text, "Imprimer votre texte".
const toSheetPrompt = [['ArrowDown', 'Down'], ['Enter', 'Enter'], ['a', 'a'], ['a', 'a'], ['s', 's'],
                       ['ArrowDown', 'Down'], ['Enter', 'Enter']];
const sheetPrompt = 'Positionner votre feuille en début de page puis ENTREE';

async function atSheetPrompt() {
  const program = await site.open({ time });
  await program.page.evaluate(() => {
    window.printDialogs = 0;
    window.print = () => { window.printDialogs += 1; };
  });
  await program.press(...toDriveC);
  await chooseFile(program, 'LECON');
  await program.waitForText('Choix du mode de production :');
  await program.press(...toSheetPrompt.map(([browserKey]) => browserKey));
  await program.waitForText(sheetPrompt);
  return program;
}

// The printout of the same session on the scripted machine.
function scriptedSession() {
  return execFileSync(scriptedPrintout, [
    String(Math.floor(time.getTime() / 1000)), String(time.getFullYear()), String(time.getMonth() + 1),
    String(time.getDate()), path.join(siteDirectory, 'bases', 'LECON.VLX'),
    ...toSheetPrompt.map(([, scriptedKey]) => scriptedKey), 'Enter',
  ], { encoding: 'utf8' });
}

async function downloaded(program) {
  const [download] = await Promise.all([
    program.page.waitForEvent('download'),
    program.page.getByRole('button', { name: 'Télécharger le texte imprimé' }).click(),
  ]);
  return { name: download.suggestedFilename(), text: await fs.readFile(await download.path(), 'utf8') };
}

test('Enter at the sheet prompt: the print view holds the terminal printer\'s printout, one page, and its download', async () => {
  const expected = scriptedSession();
  assert.match(expected, /║ 2-3-2026 +LECON +║/);

  const program = await atSheetPrompt();
  await program.press('Enter');
  await program.page.waitForFunction(() => window.printDialogs === 1);
  await program.waitForText('Souhaitez-vous:');  // the program goes on, the text printed
  assert.equal(await program.page.locator('#printout-text').textContent(), expected);

  // On paper the print view alone, in one page.
  await program.page.emulateMedia({ media: 'print' });
  assert.equal(await program.page.locator('#printout').isVisible(), true);
  assert.equal(await program.page.locator('main').isVisible(), false);
  const pdf = (await program.page.pdf({ format: 'A4' })).toString('latin1');
  assert.equal(pdf.match(/\/Type\s*\/Page\b/g).length, 1, 'one page');
  await program.page.emulateMedia({ media: 'screen' });

  assert.deepEqual(await downloaded(program), { name: 'LECON-2026-03-02.txt', text: expected });
  assert.deepEqual(program.errors, []);
});

test('the pupil\'s name, when given, is one line above the same printout in the print view and its download', async () => {
  const program = await atSheetPrompt();
  await program.page.locator('#pupil-name').fill('Léa Dupont');
  await program.page.locator('#keys').focus();
  await program.press('Enter');
  await program.page.waitForFunction(() => window.printDialogs === 1);
  const expected = 'Nom de l’élève\u00a0: Léa Dupont\n' + scriptedSession();
  assert.equal(await program.page.locator('#printout-text').textContent(), expected);
  assert.deepEqual(await downloaded(program), { name: 'LECON-2026-03-02.txt', text: expected });
  assert.deepEqual(program.errors, []);
});

test('Escape at the sheet prompt prints nothing and offers nothing to download', async () => {
  const program = await atSheetPrompt();
  await program.press('Escape');
  await program.waitForText('Souhaitez-vous:');
  assert.equal(await program.page.evaluate(() => window.printDialogs), 0);
  assert.equal(await program.page.locator('#download-printout').isVisible(), false);
  assert.equal(await program.page.locator('#printout-text').textContent(), '');
});
