// The page for assistive technology: the screen's rows as 25 lines of text, a polite
// live region that says the message line and each new sentence, the text window's
// English marked as English, and a page that is not to be translated.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useSite, toDriveC, chooseFile } from './support/site.mjs';

const site = useSite();

// The texts under the screen's region in the browser's accessibility tree.
async function screenTexts(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const region = nodes.find((node) => node.role?.value === 'region' && node.name?.value === 'Écran de VARILEXE');
  const texts = [];
  const walk = (node) => {
    if (node.role?.value === 'StaticText') return texts.push(node.name.value);
    for (const id of node.childIds || []) walk(byId.get(id));
  };
  walk(region);
  return texts;
}

test('the screen is 25 lines of text for assistive technology, and the page is not to be translated', async () => {
  const program = await site.open();
  const rows = await program.screen();
  const texts = await screenTexts(program.page);
  assert.equal(texts.length, 25, JSON.stringify(texts));
  assert.deepEqual(texts.map((text) => text.trim()), rows.map((row) => row.trim()));
  assert.equal(await program.page.getAttribute('html', 'translate'), 'no');
  assert.equal(await program.page.getAttribute('#announcements', 'aria-live'), 'polite');
});

// From now on, every part that the live region says, with its language and the message
// line at that moment; heard() gives those said since it was last asked.
async function listen(program) {
  await program.page.evaluate(() => {
    window.said = [];
    const region = document.getElementById('announcements');
    new MutationObserver(() => {
      const line = window.varilexe.screen()[24].trim();
      for (const part of region.children) window.said.push({ text: part.textContent.trim(), lang: part.lang, line });
    }).observe(region, { childList: true });
  });
}
const heard = (program) => program.page.evaluate(() => window.said.splice(0));
const english = (parts) => parts.filter((part) => part.lang === 'en').map((part) => part.text);
const shownText = (program) => program.page.evaluate(() => window.varilexe.text());
// The screen's text marked as English, its blanks squeezed.
const markedEnglish = (program) => program.page.evaluate(
  () => [...document.querySelectorAll('.text-layer [lang="en"]')].map((e) => e.textContent).join(' ').replace(/\s+/g, ' '));

async function toModeChoice(program) {
  await program.press(...toDriveC);
  await chooseFile(program, 'LECON');
  await program.waitForText('Choix du mode de production :');
}

test('the live region says the message line and each sentence proposed, once, the sentences in English', async () => {
  // This clock's refused sentence and the next begin with the same word.
  const program = await site.open({ time: new Date('2026-03-02T09:15:02') });
  await listen(program);
  await program.press(...toDriveC);
  const messageLine = (await program.text(15, 25, 66)).trim();
  assert.ok(messageLine !== '');
  assert.deepEqual((await heard(program)).filter((p) => p.text === messageLine).map(({ text, lang }) => ({ text, lang })),
                   [{ text: messageLine, lang: '' }], 'the message line is said once');
  await chooseFile(program, 'LECON');
  await program.waitForText('Choix du mode de production :');
  await program.press('ArrowDown', 'Enter');
  await program.waitForText('PHRASES PAR PHRASES');
  await program.press('a', 'r');  // one accepted, one refused: three proposed in all
  const said = await heard(program);
  const sentences = english(said);
  assert.equal(sentences.length, 3, JSON.stringify(said));
  assert.equal(new Set(sentences).size, sentences.length, 'each sentence once');
  // The refused one's place taken by the next: that one said whole.
  assert.deepEqual(await shownText(program), [sentences[0], sentences[2]]);
  const shown = (await program.screen()).slice(2, 22).map((row) => [...row].slice(1, 41).join('')).join(' ').replace(/\s+/g, ' ');
  assert.ok(shown.includes(sentences[0] + " " + sentences[2]), `the first and the last are on the screen: ${shown}`);
  assert.ok(!shown.includes(sentences[1]), 'the refused one is gone');
  assert.match(sentences[0], /^[A-Z][a-z]+ [a-z]/);
  // The text window's rows hold its English as English.
  assert.ok((await markedEnglish(program)).includes(sentences[0]));
  // And in the editor, which draws no shadow along its window: the English only.
  await program.press('s');
  await program.waitForText('Souhaitez-vous:');
  await program.press('Enter');
  await program.waitForText('MODIFICATION');
  const editing = await markedEnglish(program);
  assert.ok(editing.includes(sentences[0]), editing);
  assert.ok(!editing.includes('MODIFICATION') && !editing.includes('ESC'), editing);
});

test('in group mode the live region says each group added, and no English while a menu covers the text, nor back from the editor', async () => {
  const program = await site.open({ time: new Date('2026-03-02T09:15:02') });
  await toModeChoice(program);
  await listen(program);
  await program.press('Enter');  // group by group
  await program.waitForText('PAR GROUPES DE MOTS');
  await program.press('Enter');  // a group of the category shown
  const [first] = await shownText(program);
  assert.deepEqual(english(await heard(program)), [first]);
  await program.press('Enter');
  const [grown] = await shownText(program);
  assert.ok(grown.startsWith(first + ' '), grown);
  assert.deepEqual(english(await heard(program)), [grown.slice(first.length + 1)], 'only the group added');
  await program.press('ArrowUp', 'Enter');  // "Fin phrase"
  assert.deepEqual(english(await heard(program)), []);
  await program.press('Enter');
  const text = await shownText(program);
  assert.equal(text.length, 2);
  assert.deepEqual(english(await heard(program)), [text[1]], 'the next sentence\'s first group');

  await program.press('ArrowUp', 'ArrowUp', 'Enter', 'o');  // "Fin texte": the menu framed over the text window
  await program.waitForText('Souhaitez-vous:');
  await program.press('Enter');  // "Modifier votre texte"
  await program.waitForText('MODIFICATION');
  await program.press('x', 'Escape', 'o');  // the text corrected, back to the menu
  await program.waitForText('Souhaitez-vous:');
  assert.notDeepEqual(await shownText(program), text, 'the text was corrected');
  assert.deepEqual(english(await heard(program)), [], 'no English from the menu or the corrected text');

  await program.press('ArrowDown', 'ArrowDown', 'Enter');  // "Ecrire un nouveau texte"
  await program.waitForText('PAR GROUPES DE MOTS');
  await program.press('Enter');
  const [next] = await shownText(program);
  assert.deepEqual(english(await heard(program)), [next], 'the new text\'s first group');
  assert.deepEqual(program.errors, []);
});

test('in automatic mode the live region says each sentence once, as it comes', async () => {
  const program = await site.open({ time: new Date('2026-03-02T09:15:02') });
  await toModeChoice(program);
  await listen(program);
  await program.press('ArrowDown', 'ArrowDown', 'Enter');
  await program.waitForText('Appuyer sur ENTREE pour passer à la suite');
  const said = (await heard(program)).filter((part) => part.lang === 'en');
  const text = await shownText(program);
  assert.ok(text.length >= 3, JSON.stringify(text));
  assert.deepEqual(said.map((part) => part.text), text);
  // All but the last are said while the program is still typing, before its message.
  assert.ok(said.slice(0, -1).every((part) => !part.line.includes('ENTREE')), JSON.stringify(said));
});
