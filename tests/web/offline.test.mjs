// After a first visit the site loads and runs with no network: its service worker has
// kept every file, the bases included. It can be installed: its manifest is there.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useSite, toDriveC, chooseFile } from './support/site.mjs';

const site = useSite();

test('the site loads and makes a text with its server gone, after a first visit', async () => {
  const program = await site.open();
  await program.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
  });
  await program.server.close();

  await program.page.reload();
  await program.idle();
  assert.ok(await program.contains('COMPOSITION DE TEXTES EN ANGLAIS'), await program.dump());
  await program.press(...toDriveC);
  await chooseFile(program, 'LECON');
  await program.waitForText('Choix du mode de production :');
  await program.press('ArrowDown', 'Enter');
  await program.waitForText('PHRASES PAR PHRASES');
  assert.deepEqual(program.errors, []);
});

test('the manifest names the app in French and starts it where the site is', async () => {
  const program = await site.open();
  const manifest = await program.page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.name, 'VARILEXE');
  assert.equal(manifest.lang, 'fr');
  assert.equal(manifest.start_url, './');
  for (const icon of manifest.icons) {
    const status = await program.page.evaluate(async (src) => (await fetch(src)).status, icon.src);
    assert.equal(status, 200, icon.src);
  }
});

test('the worker is registered under the version of the site files it keeps, and keeps each of them', async () => {
  const program = await site.open();
  const kept = await program.page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    const list = await (await fetch('site-files.json')).json();
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    const missing = [];
    for (const file of list.files) if (!(await cache.match(file))) missing.push(file);
    return { scriptURL: registration.active.scriptURL, version: list.version, names, missing };
  });
  assert.match(kept.version, /^[0-9a-f]{16}$/);
  assert.ok(kept.scriptURL.endsWith('service-worker.js?version=' + kept.version), kept.scriptURL);
  assert.deepEqual(kept.names, ['varilexe-' + kept.version]);
  assert.deepEqual(kept.missing, []);
});
