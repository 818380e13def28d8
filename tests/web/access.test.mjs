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

test('the live region says the message line and each sentence proposed, once, the sentences in English', async () => {
  // This clock's refused sentence and the next begin with the same word.
  const program = await site.open({ time: new Date('2026-03-02T09:15:02') });
  await program.page.evaluate(() => {
    window.said = [];
    new MutationObserver(() => {
      for (const part of document.getElementById('announcements').children)
        window.said.push({ text: part.textContent.trim(), lang: part.lang });
    }).observe(document.getElementById('announcements'), { childList: true });
  });
  await program.press(...toDriveC);
  const messageLine = (await program.text(15, 25, 66)).trim();
  assert.ok(messageLine !== '');
  assert.deepEqual(await program.page.evaluate(() => window.said.splice(0)).then((parts) => parts.filter((p) => p.text === messageLine)),
                   [{ text: messageLine, lang: '' }], 'the message line is said once');
  await chooseFile(program, 'LECON');
  await program.waitForText('Choix du mode de production :');
  await program.press('ArrowDown', 'Enter');
  await program.waitForText('PHRASES PAR PHRASES');
  await program.press('a', 'r');  // one accepted, one refused: three proposed in all
  const said = await program.page.evaluate(() => window.said);
  const sentences = said.filter((part) => part.lang === 'en').map((part) => part.text);
  assert.equal(sentences.length, 3, JSON.stringify(said));
  assert.equal(new Set(sentences).size, sentences.length, 'each sentence once');
  const shown = (await program.screen()).slice(2, 22).map((row) => [...row].slice(1, 41).join('')).join(' ').replace(/\s+/g, ' ');
  assert.ok(shown.includes(sentences[0] + " " + sentences[2]), `the first and the last are on the screen: ${shown}`);
  assert.ok(!shown.includes(sentences[1]), 'the refused one is gone');
  assert.match(sentences[0], /^[A-Z][a-z]+ [a-z]/);
  // The text window's rows hold its English as English.
  const english = await program.page.evaluate(() => [...document.querySelectorAll('.text-layer [lang="en"]')].map((e) => e.textContent).join(' '));
  assert.ok(english.replace(/\s+/g, ' ').includes(sentences[0]), english);
});
