// The screen under the user's own display settings: a contrast theme (forced colours)
// leaves the screen its sixteen colours to the pixel, its text unseen, its selection and
// its cursor visible, while the page's own controls take the system's colours; reduced
// motion stops the cursor's blinking.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useSite, intoEditor } from './support/site.mjs';
import { decodePng } from './support/png.mjs';
import { pcColours, readScreen, screenFaults } from './support/pixels.mjs';
import { launchFirefox, FirefoxVarilexe } from './support/firefox.mjs';

const site = useSite();

// The screen's device pixels, as the page places them.
async function screenPixels(page) {
  const { left, top, cellWidth, cellHeight, ratio } = await page.evaluate(() => window.varilexe.layout());
  const png = decodePng(Buffer.from(await page.screenshot()));
  return { png, left, top, width: 80 * cellWidth, height: 25 * cellHeight, ratio };
}

// Pixels of b that differ from a inside a box of device pixels.
function differences(a, b, box) {
  let count = 0;
  for (let y = box.top; y < box.top + box.height; ++y)
    for (let x = box.left; x < box.left + box.width; ++x) if (a.png.at(x, y) !== b.png.at(x, y)) ++count;
  return count;
}

// What a contrast theme must leave: the text unseen, the cursor in the colour of the
// character under it, a selection that shows; and the bar in the system's colours.
async function checkContrastTheme(page, shown) {
  assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('.text-layer > div')).color),
               'rgba(0, 0, 0, 0)', 'the text stays unseen');
  const cursor = await page.evaluate(() => {
    const box = document.querySelector('.cursor').getBoundingClientRect();
    const { ratio, left, top, cellWidth, cellHeight } = window.varilexe.layout();
    const x = Math.floor(box.left * ratio + 1), y = Math.floor(box.bottom * ratio - 1);
    const column = Math.floor((x - left) / cellWidth) + 1, row = Math.floor((y - top) / cellHeight) + 1;
    return { x, y, attribute: window.varilexe.attribute(column, row) };
  });
  assert.equal(shown.png.at(cursor.x, cursor.y), pcColours[cursor.attribute & 15], 'the cursor is seen in its colour');

  await page.evaluate(() => getSelection().selectAllChildren(document.querySelectorAll('.text-layer > div')[4]));
  const selected = await screenPixels(page);
  const rowHeight = shown.height / 25;
  const rowBox = { left: shown.left, top: shown.top + 4 * rowHeight, width: shown.width, height: rowHeight };
  assert.ok(differences(shown, selected, rowBox) > rowBox.width * rowBox.height / 2, 'the selection shows');
  await page.evaluate(() => getSelection().removeAllRanges());

  const colours = await page.evaluate(() => {
    const probe = document.createElement('div');
    probe.style.background = 'Canvas';
    document.body.append(probe);
    const canvas = getComputedStyle(probe).backgroundColor;
    probe.remove();
    return { bar: getComputedStyle(document.getElementById('bar')).backgroundColor, canvas };
  });
  assert.equal(colours.bar, colours.canvas, 'the bar in the system\'s colours');
}

test('Chromium under a contrast theme: the screen the same to the pixel, its text unseen, its selection and cursor seen; the page\'s controls in the system\'s colours', async () => {
  const program = await site.open();
  const page = program.page;
  await page.emulateMedia({ reducedMotion: 'reduce' });  // a cursor that stands still for the screenshots
  await intoEditor(program);
  const plain = await screenPixels(page);
  await page.emulateMedia({ reducedMotion: 'reduce', forcedColors: 'active' });
  assert.ok(await page.evaluate(() => matchMedia('(forced-colors: active)').matches));
  const forced = await screenPixels(page);
  assert.equal(differences(plain, forced, plain), 0, 'the screen is the same to the pixel');
  await checkContrastTheme(page, forced);
  assert.deepEqual(program.errors, []);
});

test('Firefox with the document\'s colours overridden and reduced motion: exact colours, a cursor that stands still, the same checks', async () => {
  // Firefox's emulation of media features needs its old protocol: its settings instead.
  const server = await site.serve();
  const firefox = await launchFirefox({ 'browser.display.document_color_use': 2, 'ui.prefersReducedMotion': 1 });
  try {
    const program = await FirefoxVarilexe.open(firefox, server.url);
    const page = program.page;
    assert.deepEqual(await page.evaluate(() => [matchMedia('(forced-colors: active)').matches,
                                                matchMedia('(prefers-reduced-motion: reduce)').matches]), [true, true]);
    await intoEditor(program);
    assert.deepEqual(screenFaults(await screenPixels(page).then((shown) => shown.png), await page.evaluate(readScreen)), []);
    await checkContrastTheme(page, await screenPixels(page));
    assert.equal(await cursorChangesOver(page, 1500), 0, 'no blink');
    assert.deepEqual(program.errors, []);
  } finally {
    await firefox.close();
  }
});

// The cursor's changes of style over a time: a blink changes it every 500 ms. Counted
// from the next frame, once the browser has told the page of any change of its media.
async function cursorChangesOver(page, milliseconds) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  await page.evaluate(() => {
    window.cursorChanges = 0;
    window.cursorWatch?.disconnect();
    window.cursorWatch = new MutationObserver(() => { window.cursorChanges += 1; });
    window.cursorWatch.observe(document.querySelector('.cursor'), { attributes: true, attributeFilter: ['style'] });
  });
  await new Promise((resolve) => setTimeout(resolve, milliseconds));
  return page.evaluate(() => window.cursorChanges);
}

test('Chromium under reduced motion: the cursor stands still, and blinks again once motion is welcome', async () => {
  const program = await site.open();
  const page = program.page;
  await intoEditor(program);
  // Over three of the blink's half periods, each time.
  const changesOver = (milliseconds) => cursorChangesOver(page, milliseconds);
  await page.emulateMedia({ reducedMotion: 'reduce' });
  assert.equal(await page.evaluate(() => document.querySelector('.cursor').style.opacity), '1', 'the cursor is shown');
  assert.equal(await changesOver(1500), 0, 'no blink');
  await page.emulateMedia({ reducedMotion: 'no-preference' });
  assert.ok(await changesOver(1500) >= 2, 'it blinks');
  await page.emulateMedia({ reducedMotion: 'reduce' });
  assert.equal(await changesOver(1500), 0, 'no blink again');
  assert.equal(await page.evaluate(() => document.querySelector('.cursor').style.opacity), '1', 'and it is shown');
});
