// The keys of French keyboards and the browser's own keys: dead keys, compositions and
// input methods type what they compose; the page takes only the keys the program reads
// and leaves the rest, Tab among them, to the browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useSite, intoEditor } from './support/site.mjs';
import { launchFirefox, FirefoxVarilexe } from './support/firefox.mjs';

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

// Tab and Shift+Tab in the editor, with the letters typed after each return to the
// screen: each must reach the program, at the start of the sentence under the cursor.
async function focusRoundTrip(program) {
  const page = program.page;
  const active = () => page.evaluate(() => {
    const element = document.activeElement;
    return element === document.body ? 'body' : element.id || element.tagName + ' in ' + (element.closest('[id]')?.id || '');
  });
  const typed = async () => (await page.evaluate(() => window.varilexe.text()[0])).slice(0, 4).toLowerCase();

  // Shift held by itself, as both drivers can.
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  const last = await active();
  assert.notEqual(last, 'body', 'Shift+Tab from the screen goes to the page\'s last control');
  assert.notEqual(last, 'keys');
  await page.keyboard.press('Tab');
  assert.equal(await active(), 'keys', 'and Tab comes back');
  await program.press('w');

  // Tab through every control, and round to the screen again.
  const stops = [];
  for (let i = 0; i < 40; ++i) {
    await page.keyboard.press('Tab');
    const stop = await active();
    if (stop === 'keys') break;
    stops.push(stop);
  }
  assert.equal(await active(), 'keys', `Tab came back to the screen after ${JSON.stringify(stops)}`);
  assert.ok(stops.includes('open-bases') && stops.at(-1) === last, JSON.stringify(stops));
  assert.ok(!stops.includes('body'));
  await program.press('x');

  // The focus lost to the page's body: the next letter still reaches the program.
  await page.evaluate(() => document.activeElement.blur());
  await program.press('y');
  assert.equal(await typed(), 'wxy' + (await typed())[3], 'every letter typed reached the program');
  assert.deepEqual(program.errors, []);
}

test('Chromium: Tab and Shift+Tab go round the page\'s controls and back to the screen, and the next key reaches the program', async () => {
  await focusRoundTrip(await inEditor());
});

test('Firefox: Tab and Shift+Tab go round the page\'s controls and back to the screen, and the next key reaches the program', async () => {
  const server = await site.serve();
  const firefox = await launchFirefox();
  try {
    const program = await FirefoxVarilexe.open(firefox, server.url);
    await intoEditor(program);
    await focusRoundTrip(program);
  } finally {
    await firefox.close();
  }
});
