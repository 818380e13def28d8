// The page around the program: what it loads, how the grid fits the window, what an
// update touches, and what it says when the program cannot load.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useSite, toDriveC } from './support/site.mjs';
import { Varilexe } from './support/browser.mjs';

const site = useSite();

test('a site whose program cannot be loaded says so in French', async () => {
  for (const withheld of ['program.wasm', 'program.js']) {
    const server = await site.serve({ overrides: { [withheld]: null } });
    const page = await site.browser.newPage();
    await page.goto(server.url);
    const notice = page.locator('#failed');
    await notice.waitFor({ state: 'visible' });
    assert.match(await notice.innerText(), /n’a pas pu être chargé/, withheld);
    assert.equal(await page.locator('#screen').isVisible(), false, withheld);
    await page.close();
  }
});

test('the page fetches its own files only, relative to where it is served', async () => {
  const server = await site.serve({ prefix: '/un/chemin/quelconque/' });
  const page = await site.browser.newPage();
  const elsewhere = [];
  page.on('request', (request) => {
    if (!request.url().startsWith(server.url) && !request.url().startsWith('data:')) elsewhere.push(request.url());
  });
  const program = new Varilexe(page);
  await page.goto(server.url);
  await program.idle();
  await program.press(...toDriveC);
  await program.waitForText('LECON');
  assert.deepEqual(elsewhere, []);
  assert.ok(server.requests.includes('/un/chemin/quelconque/fonts/VarilexeMono.woff2'));
  assert.deepEqual(program.errors, []);
});

test('the grid fills the window at its own proportions, whole and never clipped', async () => {
  const viewports = [
    { width: 1024, height: 640 }, { width: 1920, height: 1080 }, { width: 800, height: 600 },
    { width: 600, height: 900 }, { width: 333, height: 200 },
  ];
  const shapes = [];
  for (const viewport of viewports) {
    const program = await site.open({ viewport });
    const box = await program.page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      const last = document.querySelector('#screen > div:nth-child(25) > span:last-child').getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, lastRight: last.right, lastBottom: last.bottom,
               loaded: document.fonts.check('16px "Varilexe Mono"') };
    });
    const label = JSON.stringify(viewport);
    assert.ok(box.loaded, `the bundled font is used ${label}`);
    assert.ok(box.left >= 0 && box.top >= 0 && box.right <= viewport.width && box.bottom <= viewport.height, label);
    assert.ok(box.lastRight <= box.right + 0.5 && box.lastBottom <= box.bottom + 0.5, `the last cell is inside ${label}`);
    const width = box.right - box.left, height = box.bottom - box.top;
    // One row less than a full step short of the window, at most.
    const rowHeight = height / 25;
    assert.ok(width >= viewport.width - 80 * rowHeight || height >= viewport.height - rowHeight, `fills ${label}`);
    shapes.push(width / height);
    await program.page.close();
  }
  for (const shape of shapes) assert.ok(Math.abs(shape - shapes[0]) < 0.02, `same proportions: ${shapes}`);
});

test('an update touches only the cells that changed, and a key is drawn before the next frame', async () => {
  const program = await site.open();
  await program.press('x');
  const before = await snapshot(program);
  await program.page.evaluate(() => {
    window.touched = new Set();
    window.observer = new MutationObserver((records) => {
      for (const record of records) {
        const cell = record.target.nodeType === Node.TEXT_NODE ? record.target.parentNode : record.target;
        if (cell.tagName === 'SPAN') window.touched.add(cell);
      }
    });
    window.observer.observe(document.getElementById('screen'),
                            { subtree: true, childList: true, characterData: true, attributes: true });
    // The cells drawn so far when the key comes, and at the next frame.
    window.keyTimes = null;
    document.addEventListener('keydown', () => {
      const key = { cellsAtKey: window.varilexe.stats.cellsTouched };
      requestAnimationFrame(() => { key.cellsAtFrame = window.varilexe.stats.cellsTouched; window.keyTimes = key; });
    }, { capture: true });
  });
  await program.press('ArrowDown');  // the bar moves from "lecteur A" to "lecteur B"
  await program.page.waitForFunction(() => window.keyTimes !== null && window.keyTimes.cellsAtFrame !== undefined);
  const after = await snapshot(program);
  const changed = before.filter((cell, i) => cell.text !== after[i].text || cell.attribute !== after[i].attribute).length;
  const touched = await program.page.evaluate(() => window.touched.size);
  assert.ok(changed > 0);
  assert.equal(touched, changed);
  const key = await program.page.evaluate(() => window.keyTimes);
  assert.ok(key.cellsAtFrame - key.cellsAtKey >= changed, 'the changed cells are in the page before the next frame');
});

async function snapshot(program) {
  return program.page.evaluate(() => {
    const cells = [];
    const rows = window.varilexe.screen();
    for (let row = 1; row <= 25; ++row)
      for (let column = 1; column <= 80; ++column)
        cells.push({ text: [...rows[row - 1]][column - 1], attribute: window.varilexe.attribute(column, row) });
    return cells;
  });
}
