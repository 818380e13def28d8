// The keys of French keyboards and the browser's own keys: dead keys, compositions and
// input methods type what they compose; the page takes only the keys the program reads
// and leaves the rest, Tab among them, to the browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useSite, intoEditor } from './support/site.mjs';

const site = useSite();

async function inEditor() {
  const program = await site.open();
  await intoEditor(program);
  return program;
}

// The text window's text as one string.
async function textWindow(program) {
  return (await program.screen()).slice(2, 22).map((row) => [...row].slice(1, 41).join('')).join('');
}

async function key(cdp, type, fields) {
  await cdp.send('Input.dispatchKeyEvent', { type, ...fields });
}

test('dead keys and compositions type ê, ë and ^ in the editor', async () => {
  const program = await inEditor();
  const cdp = await program.page.context().newCDPSession(program.page);
  const before = await textWindow(program);
  // An input method's composition, then its text committed.
  await cdp.send('Input.imeSetComposition', { text: '^', selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.insertText', { text: 'ê' });
  await program.idle();
  // A dead key, then the letter that the layout composes with it.
  const dead = { key: 'Dead', code: 'BracketLeft', windowsVirtualKeyCode: 221 };
  await key(cdp, 'keyDown', dead);
  await key(cdp, 'keyUp', dead);
  await key(cdp, 'keyDown', { key: 'ë', code: 'KeyE', text: 'ë', unmodifiedText: 'ë', windowsVirtualKeyCode: 69 });
  await key(cdp, 'keyUp', { key: 'ë', code: 'KeyE', windowsVirtualKeyCode: 69 });
  await program.idle();
  // A dead key, then the space bar: the accent alone.
  await key(cdp, 'keyDown', dead);
  await key(cdp, 'keyUp', dead);
  await key(cdp, 'keyDown', { key: '^', code: 'Space', text: '^', unmodifiedText: '^', windowsVirtualKeyCode: 32 });
  await key(cdp, 'keyUp', { key: '^', code: 'Space', windowsVirtualKeyCode: 32 });
  await program.idle();
  const after = await textWindow(program);
  assert.notEqual(after, before);
  assert.ok(after.includes('êë^'), `typed at the cursor, each once:\n${after}`);
  assert.deepEqual(program.errors, []);
});

test('the browser keeps its keys (reload, address bar, find, history, Tab); the program keeps its own', async () => {
  const program = await site.open();
  await program.press('x');
  await program.waitForText('SELECTION DE LA BASE DE MOTS');
  await program.page.evaluate(() => {
    window.seen = [];
    window.addEventListener('keydown', (event) => window.seen.push({ key: event.key, ctrl: event.ctrlKey, alt: event.altKey,
                                                                      prevented: event.defaultPrevented }));
  });
  for (const browserKey of ['F5', 'Control+l', 'Control+f', 'Control+r', 'Control+h', 'Alt+ArrowLeft', 'F3', 'F6', 'F7',
                            'F10'])
    await program.page.keyboard.press(browserKey);
  for (const programKey of ['ArrowDown', 'F1']) await program.press(programKey);
  const seen = await program.page.evaluate(() => window.seen.filter((event) => !['Control', 'Alt'].includes(event.key)));
  assert.deepEqual(seen.map((event) => event.prevented),
                   [false, false, false, false, false, false, false, false, false, false, true, true], JSON.stringify(seen));
  assert.equal(await program.page.evaluate(() => document.activeElement.id), 'keys');

  // Tab leaves the grid for the page's controls, Shift+Tab comes back to it.
  await program.page.keyboard.press('Tab');
  assert.equal(await program.page.evaluate(() => document.activeElement.id), 'open-bases');
  await program.page.keyboard.press('Shift+Tab');
  assert.equal(await program.page.evaluate(() => document.activeElement.id), 'keys');
  assert.ok(await program.contains('SELECTION DE LA BASE DE MOTS'), 'the program saw none of them' + await program.dump());
  assert.deepEqual(program.errors, []);
});
