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
    { width: 600, height: 900 }, { width: 333, height: 240 },
  ];
  const shapes = [];
  for (const viewport of viewports) {
    const program = await site.open({ viewport });
    const box = await gridBox(program);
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
  // Cells of whole device pixels: the width is rounded for each height.
  for (const shape of shapes) assert.ok(Math.abs(shape - shapes[0]) < 0.05, `same proportions: ${shapes}`);
});

test('a window too small for a readable grid scrolls to the smallest one, never a huge one off-centre', async () => {
  for (const viewport of [{ width: 100, height: 60 }, { width: 333, height: 150 }]) {
    const program = await site.open({ viewport });
    const box = await gridBox(program);
    const label = JSON.stringify(viewport);
    assert.equal(Math.round((box.bottom - box.top) / 25), 8, `rows of 8 pixels ${label}`);
    assert.ok(box.left >= 0 && box.top >= 0 && box.right - box.left < 400, label);
    assert.ok(box.scrollWidth > viewport.width || box.scrollHeight > viewport.height, `the page scrolls ${label}`);
    await program.page.close();
  }
});

async function gridBox(program) {
  return program.page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    const last = document.querySelector('#screen canvas').getBoundingClientRect();
    const room = document.getElementById('display');
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, lastRight: last.right, lastBottom: last.bottom,
             loaded: document.fonts.check('16px "Varilexe Mono"'),
             scrollWidth: Math.max(room.scrollWidth, document.documentElement.scrollWidth),
             scrollHeight: Math.max(room.scrollHeight, document.documentElement.scrollHeight) };
  });
}

test('an update paints only the cells that changed, and a key is drawn before the next frame', async () => {
  const program = await site.open();
  await program.press('x');
  const before = await snapshot(program);
  await program.page.evaluate(() => {
    // The cells whose background the canvas paints, and the rows of text written.
    const { cellWidth, cellHeight } = window.varilexe.layout();
    const context = document.querySelector('#screen canvas').getContext('2d');
    const fillRect = context.fillRect.bind(context);
    window.painted = new Set();
    context.fillRect = (x, y, w, h) => {
      if (w === cellWidth && h === cellHeight) window.painted.add(`${x / cellWidth},${y / cellHeight}`);
      fillRect(x, y, w, h);
    };
    window.rowsWritten = new Set();
    new MutationObserver((records) => {
      for (const record of records) {
        let node = record.target;
        while (node.parentNode && !node.parentNode.classList.contains('text-layer')) node = node.parentNode;
        window.rowsWritten.add(node);
      }
    }).observe(document.querySelector('.text-layer'), { subtree: true, childList: true, characterData: true });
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
  const changedCells = before.map((cell, i) => (cell.text !== after[i].text || cell.attribute !== after[i].attribute ? i : -1))
                             .filter((i) => i >= 0);
  const painted = await program.page.evaluate(() => [...window.painted]);
  assert.ok(changedCells.length > 0);
  assert.deepEqual(painted.sort(), changedCells.map((i) => `${i % 80},${Math.floor(i / 80)}`).sort());
  const rowsChanged = new Set(changedCells.map((i) => Math.floor(i / 80))).size;
  assert.ok(await program.page.evaluate(() => window.rowsWritten.size) <= rowsChanged, 'only rows that changed are written');
  const key = await program.page.evaluate(() => window.keyTimes);
  assert.ok(key.cellsAtFrame - key.cellsAtKey >= changedCells.length, 'the changed cells are painted before the next frame');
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

test('the logo does not wait for the bases, and the drive listing waits until they are there', async () => {
  const server = await site.serve();
  const page = await site.browser.newPage();
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/bases/**', async (route) => { await held; await route.continue(); });
  const program = new Varilexe(page);
  await page.goto(server.url);
  await program.idle();
  assert.ok(await program.contains('COMPOSITION DE TEXTES EN ANGLAIS'), 'the logo, bases still held' + await program.dump());
  await page.keyboard.press('x');
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => window.varilexe.waiting()), false, 'the program waits for its bases');
  release();
  await program.idle();
  await program.press('ArrowDown', 'ArrowDown', 'Enter');
  await program.waitForText('LECON');
  assert.deepEqual(program.errors, []);
  await page.close();
});

test('the browser\'s Print prints the screen as it is until the program has printed', async () => {
  const program = await site.open();
  await program.page.emulateMedia({ media: 'print' });
  const shown = () => program.page.evaluate(() => ({
    screen: getComputedStyle(document.querySelector('main')).display !== 'none' &&
            document.querySelector('#screen canvas').getBoundingClientRect().width > 0,
    printout: getComputedStyle(document.getElementById('printout')).display !== 'none',
    bar: getComputedStyle(document.getElementById('bar')).display !== 'none',
  }));
  assert.deepEqual(await shown(), { screen: true, printout: false, bar: false });
  await program.page.evaluate(() => document.documentElement.classList.add('printed'));
  assert.deepEqual(await shown(), { screen: false, printout: true, bar: false });
});

test('a phone held upright is asked to turn; on its side the key bar is one row', async () => {
  const server = await site.serve();
  for (const [viewport, upright] of [[{ width: 390, height: 844 }, true], [{ width: 844, height: 390 }, false]]) {
    const context = await site.browser.newContext({ viewport, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const program = new Varilexe(page);
    await page.goto(server.url);
    await program.idle();
    const hint = page.locator('.turn-hint');
    assert.equal(await hint.isVisible(), upright, JSON.stringify(viewport));
    if (upright) assert.match(await hint.innerText(), /Tournez l’appareil/);
    else {
      const rows = await page.evaluate(() => new Set([...document.querySelectorAll('#keybar button')]
        .map((button) => Math.round(button.getBoundingClientRect().top))).size);
      assert.equal(rows, 1, 'the key bar on one row');
    }
    await context.close();
  }
});
