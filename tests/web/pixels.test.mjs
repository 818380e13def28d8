// The screen exact to the device pixel at the display scales of schools' machines: in
// screenshots of the logo and of the production screen, blank cells and blocks are
// their exact PC colours to the last pixel, with no seam between cells, and double
// frames run unbroken from cell to cell, shades are one pattern across the screen; and
// so again after the scale changes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useSite, toDriveC, chooseFile } from './support/site.mjs';
import { Varilexe } from './support/browser.mjs';
import { launchFirefox, FirefoxVarilexe, setFirefoxViewport } from './support/firefox.mjs';
import { decodePng } from './support/png.mjs';
import { readScreen, screenFaults, pcColours } from './support/pixels.mjs';

const site = useSite();

async function faultsOf(program) {
  const screen = await program.page.evaluate(readScreen);
  const png = decodePng(await program.page.screenshot());
  assert.equal(Math.round(screen.layout.cellWidth * 80), Math.round(screen.layout.cellWidth) * 80, 'whole pixels');
  return screenFaults(png, screen);
}

for (const scale of [1, 1.25, 1.5, 1.75, 2, 3]) {
  test(`at a device scale of ${scale}, cells are whole device pixels with exact colours and frames unbroken`, async () => {
    const server = await site.serve();
    const context = await site.browser.newContext({ viewport: { width: 1024, height: 640 }, deviceScaleFactor: scale });
    const page = await context.newPage();
    const program = new Varilexe(page);
    await page.goto(server.url);
    await program.idle();
    const layout = await page.evaluate(() => window.varilexe.layout());
    assert.ok(Number.isInteger(layout.cellWidth) && Number.isInteger(layout.cellHeight), JSON.stringify(layout));
    assert.deepEqual(await faultsOf(program), [], 'the logo');
    await program.press(...toDriveC);
    await chooseFile(program, 'LECON');
    await program.waitForText('Choix du mode de production :');
    await program.press('ArrowDown', 'Enter', 'a');
    await program.waitForText('PHRASES PAR PHRASES');
    assert.deepEqual(await faultsOf(program), [], 'the production screen');
    assert.deepEqual(program.errors, []);
    await context.close();
  });
}

// A logo of shades only, ░ ▒ ▓ side by side in runs of seven columns, in four colours.
const Shades = ['░', '▒', '▓'];
const shadeLogo = Buffer.alloc(4000);
for (let cell = 0; cell < 2000; ++cell) {
  const column = cell % 80, row = Math.floor(cell / 80);
  shadeLogo.set([0xB0 + (Math.floor(column / 7) + row) % 3, [0x1E, 0x4F, 0x70, 0x02][row % 4]], 2 * cell);
}

// Shaded cells are one pattern of device pixels across the screen, four columns and two
// rows wide: a pixel is lit as the one four columns on and the one two rows down, where
// those are of the same shade and colours, and each shade lights its share of them.
function shadeFaults(png, { rows, attributes, layout }) {
  const { left, top, cellWidth: w, cellHeight: h } = layout;
  const faults = [];
  const lit = new Map(Shades.map((shade) => [shade, { on: 0, all: 0 }]));
  const cellAt = (x, y) => [Math.floor(x / w), Math.floor(y / h)];
  const same = (a, b) => rows[a[1]][a[0]] === rows[b[1]][b[0]] && attributes[a[1]][a[0]] === attributes[b[1]][b[0]];
  for (let y = 0; y < 25 * h - 2; ++y)
    for (let x = 0; x < 80 * w - 4; ++x) {
      const cell = cellAt(x, y), [c, r] = cell;
      const shade = rows[r][c], colour = pcColours[attributes[r][c] & 15];
      const on = png.at(left + x, top + y) === colour;
      const count = lit.get(shade);
      count.all += 1;
      if (on) count.on += 1;
      for (const [dx, dy] of [[4, 0], [0, 2]]) {
        const other = cellAt(x + dx, y + dy);
        if (!same(cell, other)) continue;
        if ((png.at(left + x + dx, top + y + dy) === colour) !== on && faults.length < 8)
          faults.push(`${shade} at device pixel ${x},${y} (cell ${c + 1},${r + 1}) is not as the one ${dx},${dy} on`);
      }
    }
  Shades.forEach((shade, i) => {
    const share = lit.get(shade).on / lit.get(shade).all;
    if (Math.abs(share - (i + 1) / 4) > 0.01) faults.push(`${shade} lights ${share} of its pixels`);
  });
  return faults;
}

for (const scale of [1, 1.25, 1.5, 2, 3]) {
  test(`at a device scale of ${scale}, ░ ▒ ▓ are one pattern across the screen, with no seam between cells`, async () => {
    const server = await site.serve({ overrides: { varilogo: shadeLogo } });
    const context = await site.browser.newContext({ viewport: { width: 1000, height: 620 }, deviceScaleFactor: scale });
    const page = await context.newPage();
    const program = new Varilexe(page);
    await page.goto(server.url);
    await program.idle();
    const screen = await page.evaluate(readScreen);
    assert.equal(screen.rows[0][0], '░');
    assert.deepEqual(shadeFaults(decodePng(await page.screenshot()), screen), [], JSON.stringify(screen.layout));
    await context.close();
  });
}

test('in Firefox at a device scale of 1.25, ░ ▒ ▓ are one pattern across the screen', async () => {
  const server = await site.serve({ overrides: { varilogo: shadeLogo } });
  const firefox = await launchFirefox();
  try {
    const program = await FirefoxVarilexe.open(firefox, server.url, { width: 1000, height: 620, deviceScaleFactor: 1.25 });
    const screen = await program.page.evaluate(readScreen);
    const png = decodePng(Buffer.from(await program.page.screenshot({ encoding: 'binary' })));
    assert.deepEqual(shadeFaults(png, screen), [], JSON.stringify(screen.layout));
  } finally {
    await firefox.close();
  }
});

test('a change of device scale with the window\'s size (the browser\'s zoom) gives whole device pixels again', async () => {
  const server = await site.serve();
  const context = await site.browser.newContext({ viewport: { width: 1024, height: 640 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const program = new Varilexe(page);
  await page.goto(server.url);
  await program.idle();
  const before = await page.evaluate(() => window.varilexe.layout());
  const cdp = await context.newCDPSession(page);
  // Chromium's emulated scale alone tells the page nothing (no media query change, no
  // resize; a real zoom resizes too): the resize that comes with it here tells the page.
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 1000, height: 640, deviceScaleFactor: 1.5, mobile: false });
  await page.waitForFunction(() => window.varilexe.layout().ratio === 1.5);
  const after = await page.evaluate(() => window.varilexe.layout());
  assert.ok(after.cellHeight > before.cellHeight, JSON.stringify({ before, after }));
  // The screenshot from the protocol itself, at the emulated scale.
  const { data } = await cdp.send('Page.captureScreenshot', { format: 'png' });
  const png = decodePng(Buffer.from(data, 'base64'));
  assert.equal(png.width, 1500);
  assert.deepEqual(screenFaults(png, await page.evaluate(readScreen)), []);
  await context.close();
});

test('zoomed in to 150 and 200 % at a display scale of 1.25, the cells never shrink, grow where the window leaves room, and stay exact', async () => {
  const server = await site.serve();
  const context = await site.browser.newContext({ viewport: { width: 1024, height: 640 }, deviceScaleFactor: 1.25 });
  const page = await context.newPage();
  const program = new Varilexe(page);
  await page.goto(server.url);
  await program.idle();
  const cdp = await context.newCDPSession(page);
  const cells = [];
  // A zoom as the browser does it: the window's device pixels stay, its CSS pixels shrink.
  for (const zoom of [1, 1.5, 2, 1]) {
    const ratio = 1.25 * zoom;
    await cdp.send('Emulation.setDeviceMetricsOverride',
                   { width: Math.round(1024 / zoom), height: Math.round(640 / zoom), deviceScaleFactor: ratio, mobile: false });
    await page.waitForFunction((r) => window.varilexe.layout().ratio === r, ratio);
    const screen = await page.evaluate(readScreen);
    cells.push([screen.layout.cellWidth, screen.layout.cellHeight]);
    const { data } = await cdp.send('Page.captureScreenshot', { format: 'png', captureBeyondViewport: false });
    assert.deepEqual(screenFaults(decodePng(Buffer.from(data, 'base64')), screen), [], `at ${zoom * 100} %`);
    // The bar under the grid is still there, the page scrolling to it.
    const bar = await page.evaluate(() => {
      const element = document.getElementById('bar');
      element.scrollIntoView({ block: 'end' });
      const box = element.getBoundingClientRect();
      for (const scrolled of [document.documentElement, document.body]) scrolled.scrollTop = 0;
      return { top: box.top, bottom: box.bottom, height: innerHeight };
    });
    assert.ok(bar.top >= 0 && bar.bottom <= bar.height + 0.5, JSON.stringify(bar));
  }
  const [normal, at150, at200, back] = cells;
  assert.ok(at150[1] >= normal[1] && at200[1] >= at150[1], JSON.stringify(cells));
  assert.ok(at200[1] > normal[1], `the room the bar left is the grid's: ${JSON.stringify(cells)}`);
  assert.deepEqual(back, normal, 'back at 100 %');
  await context.close();
});

test('a change of device scale alone (the window moved to another screen) gives whole device pixels again, change after change', async () => {
  // Firefox tells a page of an emulated scale as of a real one, through its media
  // queries only: no resize comes with it.
  const server = await site.serve();
  const firefox = await launchFirefox();
  try {
    const program = await FirefoxVarilexe.open(firefox, server.url);
    const page = program.page;
    await page.evaluate(() => { window.resizes = 0; window.addEventListener('resize', () => { ++window.resizes; }); });
    const before = await page.evaluate(() => window.varilexe.layout());
    for (const scale of [1.5, 2, 1.25]) {
      await setFirefoxViewport(page, { width: 1024, height: 640, deviceScaleFactor: scale });
      await page.waitForFunction((s) => window.varilexe.layout().ratio === s, { timeout: 5000 }, scale)
        .catch(() => assert.fail(`the page never took the scale ${scale} into account`));
      const screen = await page.evaluate(readScreen);
      // The grid keeps its size on the page, in more device pixels.
      assert.ok(Math.abs(screen.layout.cellHeight / before.cellHeight - scale) < 0.1, JSON.stringify({ before, after: screen.layout }));
      const png = decodePng(Buffer.from(await page.screenshot({ encoding: 'binary' })));
      assert.equal(png.width, 1024 * scale);
      assert.deepEqual(screenFaults(png, screen), [], `at ${scale}`);
    }
    assert.equal(await page.evaluate(() => window.resizes), 0, 'the media query told the page, not a resize');
    assert.deepEqual(program.errors, []);
  } finally {
    await firefox.close();
  }
});
