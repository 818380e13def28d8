// The screen exact to the device pixel at the display scales of schools' machines: in
// screenshots of the logo and of the production screen, blank cells and blocks are
// their exact PC colours to the last pixel, with no seam between cells, and double
// frames run unbroken from cell to cell; and so again after the scale changes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useSite, toDriveC, chooseFile } from './support/site.mjs';
import { Varilexe } from './support/browser.mjs';
import { launchFirefox, FirefoxVarilexe, setFirefoxViewport } from './support/firefox.mjs';
import { decodePng } from './support/png.mjs';
import { readScreen, screenFaults } from './support/pixels.mjs';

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
