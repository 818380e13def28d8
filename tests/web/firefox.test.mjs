// The same page in Firefox ESR: a short walk from the logo through a base and a
// sentence to the editor, typed with real keys, "ê" and "ë" through the page's text
// field, the editor's English marked as English, with the screen exact to the device
// pixel at the scales 1 and 1.25.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { siteDirectory, toDriveC, chooseFile, intoSentenceMode } from './support/site.mjs';
import { startServer } from './support/server.mjs';
import { launchFirefox, FirefoxVarilexe } from './support/firefox.mjs';
import { decodePng } from './support/png.mjs';
import { readScreen, screenFaults } from './support/pixels.mjs';

let browser = null, server = null;
before(async () => {
  server = await startServer(siteDirectory);
  browser = await launchFirefox();
});
after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

async function faultsOf(program) {
  const screen = await program.page.evaluate(readScreen);
  const png = decodePng(Buffer.from(await program.page.screenshot({ encoding: 'binary' })));
  return screenFaults(png, screen);
}

for (const deviceScaleFactor of [1, 1.25]) {
  test(`Firefox at a device scale of ${deviceScaleFactor}: logo, a base, a sentence, the editor, "ê" and "ë" typed, an exact screen`, async () => {
    const program = await FirefoxVarilexe.open(browser, server.url, { deviceScaleFactor });
    assert.ok(await program.contains('COMPOSITION DE TEXTES EN ANGLAIS'), await program.dump());
    const layout = await program.page.evaluate(() => window.varilexe.layout());
    assert.equal(layout.ratio, deviceScaleFactor);
    assert.deepEqual(await faultsOf(program), [], 'the logo');
    await program.press(...toDriveC);
    await chooseFile(program, 'LECON');
    await program.waitForText('Choix du mode de production :');
    await program.press('ArrowDown', 'Enter');
    await program.waitForText('PHRASES PAR PHRASES');
    await program.press('a');
    assert.deepEqual(await faultsOf(program), [], 'the production screen');
    await program.press('s');
    await program.waitForText('Souhaitez-vous:');
    await program.press('Enter');
    await program.waitForText('MODIFICATION');
    assert.equal(await program.page.evaluate(() => window.varilexe.leaveAsks()), true);
    // The editor's English marked as English, as the program says where it stands.
    const [sentence] = await program.page.evaluate(() => window.varilexe.text());
    const marked = await program.page.evaluate(
      () => [...document.querySelectorAll('.text-layer [lang="en"]')].map((e) => e.textContent).join(' ').replace(/\s+/g, ' '));
    assert.ok(marked.includes(sentence), marked);
    // Characters that a layout composes come through the page's text field.
    await program.page.keyboard.sendCharacter('ê');
    await program.idle();
    await program.page.keyboard.sendCharacter('ë');
    await program.idle();
    assert.ok((await program.screen()).some((row) => row.includes('êë')), await program.dump());
    assert.deepEqual(program.errors, []);
    await program.page.close();
  });
}

test('Firefox: the text in production is kept through a closed tab and shown whole at the next start', async () => {
  const first = await FirefoxVarilexe.open(browser, server.url);
  await intoSentenceMode(first);
  await first.press('a', 'a');
  const kept = (await first.page.evaluate(() => window.varilexe.text())).slice(0, 2);
  assert.equal(kept.length, 2);
  await first.page.close();

  const second = await FirefoxVarilexe.open(browser, server.url);
  const shown = await second.page.evaluate(() => ({
    title: document.querySelector('#held-text h2').textContent,
    sentences: [...document.querySelectorAll('#held-text-sentences li')].map((item) => item.textContent),
    note: document.getElementById('keeping-note').textContent,
  }));
  assert.deepEqual(shown, { title: 'Votre texte de la dernière fois', sentences: kept, note: '' });
  assert.deepEqual([...first.errors, ...second.errors], []);
  await second.page.close();
});
