// Making texts in the page: the three modes to their ends, the editor, the quit
// question and the start again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useSite, toDriveC, chooseFile } from './support/site.mjs';

const site = useSite();

async function atModeChoice(options = {}) {
  const program = await site.open(options);
  await program.press(...toDriveC);
  await chooseFile(program, 'LECON');
  await program.waitForText('Choix du mode de production :');
  return program;
}

// The text window: columns 1 to 40 of rows 3 to 22, as one string of its lines.
async function textWindow(program) {
  const rows = await program.screen();
  return rows.slice(2, 22).map((row) => row.slice(0, 40).trimEnd()).filter((line) => line.trim() !== '');
}

const endOfTextMenu = 'Souhaitez-vous:';

test('a text made sentence by sentence: accepted sentences stay, a refused one goes', async () => {
  const program = await atModeChoice();
  await program.press('ArrowDown', 'Enter');
  await program.waitForText('PHRASES PAR PHRASES');
  const first = await textWindow(program);
  assert.ok(first.length > 0, await program.dump());
  assert.match(first[0], /^ [A-Z]/, 'a sentence begins with a capital');
  await program.press('a');
  const afterAccept = await textWindow(program);
  assert.deepEqual(afterAccept.slice(0, first.length), first, 'the accepted sentence stays');
  assert.ok(afterAccept.length > first.length, 'the next sentence is proposed');
  await program.press('r');
  const afterRefuse = await textWindow(program);
  assert.deepEqual(afterRefuse.slice(0, first.length), first);
  await program.press('A', 'S');
  await program.waitForText(endOfTextMenu);
  assert.deepEqual(program.errors, []);
});

test('keys typed while sentences are being typed out are all kept, in order', async () => {
  // The same clock gives the same sentences: one user waits for each sentence before
  // answering, the other types every answer at once, during the typing pauses.
  const time = new Date('2026-03-02T09:15:00');
  const answers = ['a', 'r', 'a', 'a', 's'];
  const texts = [];
  for (const typeAhead of [false, true]) {
    const program = await atModeChoice({ time });
    await program.press('ArrowDown', 'Enter');
    await program.waitForText('PHRASES PAR PHRASES');
    if (typeAhead) for (const key of answers) await program.page.keyboard.press(key);
    else await program.press(...answers);
    await program.waitForText(endOfTextMenu);
    await program.press('Enter');  // "Modifier votre texte": the editor shows the whole text
    await program.waitForText('MODIFICATION');
    texts.push(await textWindow(program));
  }
  assert.ok(texts[0].length > 0);
  assert.deepEqual(texts[1], texts[0]);
});

test('the editor: Ctrl+P asks where to move the sentence and the browser prints nothing', async () => {
  const program = await atModeChoice();
  await program.press('ArrowDown', 'Enter');
  await program.waitForText('PHRASES PAR PHRASES');
  await program.press('a', 'a', 's');
  await program.waitForText(endOfTextMenu);
  await program.press('Enter');
  await program.waitForText('MODIFICATION');
  await program.page.evaluate(() => {
    window.printing = { dialogs: 0, keys: [] };
    window.addEventListener('beforeprint', () => { window.printing.dialogs += 1; });
    window.print = () => { window.printing.dialogs += 1; };
    window.addEventListener('keydown', (event) => {
      if (event.ctrlKey && event.key !== 'Control') window.printing.keys.push({ key: event.key, prevented: event.defaultPrevented });
    });
  });
  // The editor's cursor: one shape for overwriting, the other for inserting; Insert
  // switches between them.
  const shape = () => program.page.evaluate(() => {
    const cursor = document.querySelector('.cursor');
    const { cellHeight, ratio } = window.varilexe.layout();
    const row = cellHeight / ratio;
    return cursor.hidden ? 'hidden' : Math.round(8 * cursor.getBoundingClientRect().height / row) + '/8';
  });
  const editing = await shape();
  await program.press('Insert');
  const inserting = await shape();
  await program.press('Insert');
  assert.deepEqual([editing, inserting].sort(), ['2/8', '8/8'], 'an underline and a block');
  assert.equal(await shape(), editing);

  await program.press('Control+p');
  await program.waitForText('placer avant quelle phrase ?');
  await program.press('Control+s', 'Control+d');
  const printing = await program.page.evaluate(() => window.printing);
  assert.equal(printing.dialogs, 0, 'no print dialog');
  assert.deepEqual(printing.keys, [{ key: 'p', prevented: true }, { key: 's', prevented: true },
                                   { key: 'd', prevented: true }]);
  assert.deepEqual(program.errors, []);
});

test('group by group: a subject and a verb, the end of the sentence, the end of the text', async () => {
  const program = await atModeChoice();
  await program.press('Enter');
  await program.waitForText('PAR GROUPES DE MOTS');
  await program.press('Enter');  // the category field stands on "Sujet"
  const subject = await textWindow(program);
  assert.equal(subject.length, 1, await program.dump());
  await program.press('Enter', 'Enter', 'Enter');
  await program.press('ArrowUp', 'Enter');  // "Fin phrase"
  await program.press('ArrowUp', 'ArrowUp', 'Enter');  // "Fin texte"
  await program.waitForText('Voulez-vous réellement arrêter votre texte? (O/N)');
  await program.press('o');
  await program.waitForText(endOfTextMenu);
  assert.deepEqual(program.errors, []);
});

test('the automatic text types itself until the window is full', async () => {
  const program = await atModeChoice();
  await program.press('ArrowDown', 'ArrowDown', 'Enter');
  await program.waitForText('Appuyer sur ENTREE pour passer à la suite', 120000);
  const lines = await textWindow(program);
  assert.ok(lines.length >= 15, 'the text window is nearly full' + await program.dump());
  await program.press('Enter');
  await program.waitForText(endOfTextMenu);
  assert.deepEqual(program.errors, []);
});

test('the quit question: N stays, O ends the program with a French notice, the button starts it again', async () => {
  const program = await site.open();
  await program.press('x', 'Escape');
  await program.waitForText('Voulez-vous réellement quitter le programme? (O/N)');
  await program.press('n');
  assert.ok(!(await program.contains('quitter le programme')), await program.dump());
  await program.press('Escape');
  await program.waitForText('Voulez-vous réellement quitter le programme? (O/N)');
  await program.page.keyboard.press('o');
  const notice = program.page.locator('#ended');
  await notice.waitFor({ state: 'visible' });
  assert.match(await notice.innerText(), /Le programme VARILEXE est terminé\./);
  assert.equal(await program.page.locator('#screen').isVisible(), false);
  // Keys after the end reach no program.
  await program.page.keyboard.press('Escape');
  assert.equal(await program.page.evaluate(() => window.varilexe.waiting()), false);

  await program.page.getByRole('button', { name: 'Recommencer' }).click();
  await program.idle();
  assert.ok(await program.contains('COMPOSITION DE TEXTES EN ANGLAIS'), await program.dump());
  assert.equal(await program.page.evaluate(() => document.activeElement.id), 'keys');
  await program.press('x');
  await program.waitForText('SELECTION DE LA BASE DE MOTS');
  assert.deepEqual(program.errors, []);
});

test('leaving the page asks the browser\'s question exactly while a text exists, whatever the logo says', async () => {
  // A school's own logo: none of the sample logo's words.
  const logo = Buffer.alloc(4000);
  for (let i = 0; i < logo.length; i += 2) logo.set([0x2A, 0x1E], i);
  const program = await site.open({ overrides: { varilogo: logo } });
  const asks = () => program.page.evaluate(() => window.varilexe.leaveAsks());
  assert.equal(await asks(), false, 'at the logo');
  await program.press(...toDriveC);
  await chooseFile(program, 'LECON');
  await program.waitForText('Choix du mode de production :');
  assert.equal(await asks(), false, 'at the mode choice');
  await program.press('ArrowDown', 'Enter');
  await program.waitForText('PHRASES PAR PHRASES');
  assert.equal(await asks(), true, 'with a sentence proposed');
  await program.press('a', 's');
  await program.waitForText(endOfTextMenu);
  assert.equal(await asks(), true, 'at the end of the text');
  // The browser's own question comes on leaving; the user stays.
  const dialogs = [];
  program.page.on('dialog', (dialog) => { dialogs.push(dialog.type()); dialog.dismiss(); });
  await assert.rejects(program.page.goto('about:blank'));
  assert.deepEqual(dialogs, ['beforeunload']);
  assert.ok(await program.contains(endOfTextMenu), 'the text is still there');

  // Back at base selection, the text is no longer held: no question.
  await program.press('Escape');
  for (let i = 0; i < 3 && !(await program.contains('SELECTION DE LA BASE DE MOTS')); ++i) await program.press('Escape');
  await program.waitForText('SELECTION DE LA BASE DE MOTS');
  assert.equal(await asks(), false, 'back at base selection');
  await program.page.goto('about:blank');
  assert.deepEqual(dialogs, ['beforeunload'], 'no second question');
});

test('the teachers\' page opens in a tab of its own, the program\'s text left as it is', async () => {
  const program = await site.open();
  const link = program.page.getByRole('link', { name: 'Écrire une base (professeurs)' });
  assert.equal(await link.getAttribute('target'), '_blank');
  const [opened] = await Promise.all([program.page.context().waitForEvent('page'), link.click()]);
  await opened.waitForLoadState();
  assert.match(opened.url(), /base\.html$/);
  assert.ok(await program.contains('COMPOSITION DE TEXTES EN ANGLAIS'), 'the program still runs in its own tab');
  await opened.close();
});
