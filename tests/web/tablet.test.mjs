// A tablet without a keyboard: the key bar under the grid drives the program with
// touches, the device's keyboard types letters, and screen and bar fit a 10-inch
// tablet in both orientations.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useSite } from './support/site.mjs';
import { Varilexe, fixTime } from './support/browser.mjs';

const site = useSite();

// A 10-inch tablet, as its browser measures it.
const tablet = { landscape: { width: 1280, height: 800 }, portrait: { width: 800, height: 1280 } };

async function openTablet(viewport, time = null) {
  const server = await site.serve();
  const context = await site.browser.newContext({ viewport, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  if (time !== null) await fixTime(page, time);
  const program = new Varilexe(page);
  await page.goto(server.url);
  await program.idle();
  return program;
}

// Each key of the bar touched once the program waits for it.
async function tap(program, ...labels) {
  for (const label of labels) {
    await program.page.getByRole('toolbar', { name: 'Touches' }).getByRole('button', { name: label, exact: true }).tap();
    await program.idle();
  }
}

test('the key bar drives a whole text with touches, and the device keyboard types letters', async () => {
  const program = await openTablet(tablet.landscape);
  await program.page.evaluate(() => {
    window.printDialogs = 0;
    window.print = () => { window.printDialogs += 1; };
  });
  // The device's keyboard types a letter without a key event: it leaves the logo.
  await program.page.getByRole('button', { name: 'Clavier…' }).tap();
  assert.equal(await program.page.evaluate(() => document.activeElement.id), 'soft-keyboard');
  await program.page.keyboard.insertText('x');
  await program.waitForText('SELECTION DE LA BASE DE MOTS');
  assert.equal(await program.page.locator('#keybar').isVisible(), true, 'the device keyboard hides no key');

  await tap(program, 'Flèche bas', 'Flèche bas', 'Entrée');
  const entries = (await program.text(2, 4, 48)).trim().split(/\s+/);
  await tap(program, ...Array(entries.indexOf('LECON')).fill('Flèche droite'), 'Entrée');
  await program.waitForText('Choix du mode de production :');
  await tap(program, 'Flèche bas', 'Entrée');
  await program.waitForText('PHRASES PAR PHRASES');
  await tap(program, 'A', 'R', 'A', 'S');
  await program.waitForText('Souhaitez-vous:');
  await tap(program, 'Entrée');  // "Modifier votre texte"
  await program.waitForText('MODIFICATION');
  await tap(program, 'Ctrl+P');
  await program.waitForText('placer avant quelle phrase ?');
  await tap(program, 'Flèche droite', 'Entrée');
  assert.ok(!(await program.contains('placer avant quelle phrase ?')), await program.dump());
  await tap(program, 'Échap');
  await program.waitForText('Voulez-vous réellement arrêter les modifications? (O/N)');
  await tap(program, 'O');
  await program.waitForText('Souhaitez-vous:');
  await tap(program, 'Flèche bas', 'Entrée');  // "Imprimer votre texte"
  await program.waitForText('Positionner votre feuille en début de page puis ENTREE');
  await tap(program, 'Entrée');
  await program.page.waitForFunction(() => window.printDialogs === 1);
  assert.deepEqual(program.errors, []);
  await program.page.context().close();
});

// The editor on the same text (the same clock gives the same sentences), its words
// crossed with Ctrl+→ and Ctrl+← (twice forward, once back), then a letter typed there.
const time = new Date('2026-03-02T09:15:00');
const toEditor = async (program, press) => {
  await press('Flèche bas', 'Flèche bas', 'Entrée');
  const entries = (await program.text(2, 4, 48)).trim().split(/\s+/);
  await press(...Array(entries.indexOf('LECON')).fill('Flèche droite'), 'Entrée');
  await program.waitForText('Choix du mode de production :');
  await press('Flèche bas', 'Entrée');
  await program.waitForText('PHRASES PAR PHRASES');
  await press('A', 'A', 'S');
  await program.waitForText('Souhaitez-vous:');
  await press('Entrée');
  await program.waitForText('MODIFICATION');
};
const textWindow = async (program) => (await program.screen()).slice(2, 22).map((row) => row.slice(0, 40)).join('\n');

test('the key bar\'s Ctrl+→ and Ctrl+← move through the editor\'s words as the keyboard\'s do', async () => {
  const touch = await openTablet(tablet.landscape, time);
  await touch.page.getByRole('button', { name: 'Clavier…' }).tap();
  await touch.page.keyboard.insertText('x');
  await touch.waitForText('SELECTION DE LA BASE DE MOTS');
  await toEditor(touch, (...labels) => tap(touch, ...labels));
  const before = await textWindow(touch);
  await tap(touch, 'Ctrl+Flèche droite', 'Ctrl+Flèche droite', 'Ctrl+Flèche gauche');
  await touch.page.keyboard.insertText('Z');
  await touch.idle();
  const tapped = await textWindow(touch);
  assert.notEqual(tapped, before, 'the letter is typed');
  await touch.page.context().close();

  const keyNames = { 'Flèche bas': 'ArrowDown', 'Flèche droite': 'ArrowRight', 'Entrée': 'Enter', A: 'a', S: 's' };
  const typed = [];
  for (const keys of [['Control+ArrowRight', 'Control+ArrowRight', 'Control+ArrowLeft'], ['ArrowRight', 'ArrowRight', 'ArrowLeft']]) {
    const program = await site.open({ time });
    await program.press('x');
    await toEditor(program, (...labels) => program.press(...labels.map((label) => keyNames[label])));
    await program.press(...keys, 'Z');
    typed.push(await textWindow(program));
  }
  assert.equal(tapped, typed[0], 'as with the keyboard\'s Ctrl+→ and Ctrl+←');
  assert.notEqual(typed[0], typed[1], 'words, not characters');
});

// Every button of the bar, touched in the editor in an order that keeps to the text,
// gives the program a key that it reads: a button whose key the page does not pass on
// (a misspelt data-key, a key the program's table lacks) fails here.
test('each button of the key bar gives the program a key that it reads', async () => {
  const touch = await openTablet(tablet.landscape, time);
  await touch.page.getByRole('button', { name: 'Clavier…' }).tap();
  await touch.page.keyboard.insertText('x');
  await touch.waitForText('SELECTION DE LA BASE DE MOTS');
  await toEditor(touch, (...labels) => tap(touch, ...labels));
  const buttons = await touch.page.locator('#keybar button[data-key]').evaluateAll(
    (found) => found.map((button) => button.getAttribute('aria-label') || button.textContent));
  const order = ['Entrée', 'Flèche gauche', 'Flèche haut', 'Flèche bas', 'Flèche droite', 'Ctrl+Flèche gauche',
                 'Ctrl+Flèche droite', 'F1', 'Suppr', 'Retour arrière', 'Inser', 'Inser', 'A', 'R', 'S',
                 'Ctrl+P', 'Entrée', 'Ctrl+D', 'Entrée', 'Ctrl+S', 'N', 'Échap', 'O'];
  assert.deepEqual([...new Set(order)].sort(), [...buttons].sort(), 'every button is touched');
  for (const label of order) {
    const before = await touch.page.evaluate(() => window.varilexe.bytesRead());
    await tap(touch, label);
    const after = await touch.page.evaluate(() => window.varilexe.bytesRead());
    assert.ok(after > before, `the button "${label}" gives the program no key`);
  }
  await touch.waitForText('Souhaitez-vous:');
  assert.deepEqual(touch.errors, []);
  await touch.page.context().close();
});

test('screen and key bar fit a 10-inch tablet in both orientations, the bar never over the grid', async () => {
  for (const [orientation, viewport] of Object.entries(tablet)) {
    const program = await openTablet(viewport);
    const boxes = await program.page.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
      return { screen: box('screen'), keybar: box('keybar'), bar: box('bar') };
    });
    for (const [name, box] of Object.entries(boxes))
      assert.ok(box.left >= 0 && box.top >= 0 && box.right <= viewport.width + 0.5 && box.bottom <= viewport.height + 0.5,
                `${name} inside the ${orientation} window: ${JSON.stringify(box)}`);
    assert.ok(boxes.screen.bottom <= boxes.keybar.top + 0.5, `the key bar is under the grid (${orientation})`);
    // Wide enough to read: at least half the window's width or height.
    assert.ok(boxes.screen.width >= viewport.width / 2 || boxes.screen.height >= viewport.height / 2, orientation);
    await program.page.context().close();
  }
});

test('on a computer the bar stays away; on a touch screen only a real key puts it away, and until then a touch on the screen asks for no device keyboard', async () => {
  const program = await site.open();
  assert.equal(await program.page.locator('#keybar').isVisible(), false);
  assert.equal(await program.page.evaluate(() => document.getElementById('keys').inputMode), 'text');
  const touch = await openTablet(tablet.landscape);
  assert.equal(await touch.page.locator('#keybar').isVisible(), true);
  await touch.page.locator('#screen').tap();
  assert.deepEqual(await touch.page.evaluate(() => [document.activeElement.id, document.activeElement.inputMode]), ['keys', 'none']);
  // What a device's keyboard gives in the key field: keys without a name.
  const cdp = await touch.page.context().newCDPSession(touch.page);
  for (const type of ['rawKeyDown', 'keyUp']) await cdp.send('Input.dispatchKeyEvent', { type, key: 'Unidentified', windowsVirtualKeyCode: 229 });
  assert.equal(await touch.page.locator('#keybar').isVisible(), true, 'the device keyboard\'s keys leave the bar');
  await touch.press('x');
  assert.equal(await touch.page.locator('#keybar').isVisible(), false);
  assert.equal(await touch.page.evaluate(() => document.getElementById('keys').inputMode), 'text');
  await touch.page.context().close();
});

test('a phone whose keyboard leaves 844 x 170 pixels, then 120: the key bar and the cursor\'s row stay in view as letters are typed', async () => {
  const phone = { width: 844, height: 390 };
  const program = await openTablet(phone, time);
  await program.page.getByRole('button', { name: 'Clavier…' }).tap();
  await program.page.keyboard.insertText('x');
  await program.waitForText('SELECTION DE LA BASE DE MOTS');
  await toEditor(program, (...labels) => tap(program, ...labels));
  await program.page.getByRole('button', { name: 'Clavier…' }).tap();
  // The keyboard up: the room it leaves.
  await program.page.setViewportSize({ width: phone.width, height: 170 });
  const inView = () => program.page.evaluate(() => {
    const inside = (box) => box.top >= -0.5 && box.bottom <= innerHeight + 0.5;
    const cursor = document.querySelector('.cursor').getBoundingClientRect();
    const atCursor = document.elementFromPoint(cursor.left + cursor.width / 2, cursor.top + cursor.height / 2);
    const keys = [...document.querySelectorAll('#keybar button')].map((button) => button.getBoundingClientRect());
    return { keys: keys.every(inside), cursor: inside(cursor) && document.getElementById('screen').contains(atCursor),
             focus: document.activeElement.id };
  });
  // The browser tells the page of its new viewport at the next frame; the page follows at the one after.
  const frames = () => program.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await frames();
  assert.deepEqual(await inView(), { keys: true, cursor: true, focus: 'soft-keyboard' });
  await program.page.keyboard.insertText('abcdefghijklmnopqrstuvwxyz '.repeat(12));
  await program.idle();
  await frames();
  assert.deepEqual(await inView(), { keys: true, cursor: true, focus: 'soft-keyboard' }, 'after lines of letters');
  // Less room still: the grid, at its smallest, scrolls to the cursor's row.
  await program.page.setViewportSize({ width: phone.width, height: 120 });
  await frames();
  assert.deepEqual(await inView(), { keys: true, cursor: true, focus: 'soft-keyboard' }, 'in 120 pixels');
  assert.ok(await program.page.evaluate(() => document.getElementById('display').scrollTop) > 0);
  assert.ok((await program.page.evaluate(() => window.varilexe.text()[0])).includes('abcdefghijklmnopqrstuvwxyz'));
  await program.page.context().close();
});
