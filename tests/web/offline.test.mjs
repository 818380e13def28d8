// After a first visit the site loads and runs with no network: its service worker has
// kept every file, the bases included. It can be installed: its manifest is there.
// The school's side is played by a server that sends no cache headers, over a copy of
// the site whose files are a month old (so that the browser's HTTP cache, left in
// place, would answer for them for days), with bases added after the build.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { useSite, siteDirectory, toDriveC, chooseFile } from './support/site.mjs';

const site = useSite();
const MonthAgo = new Date(Date.now() - 30 * 24 * 3600 * 1000);

// A copy of the built site, every file a month old, removed after the tests.
const copies = [];
async function siteCopy() {
  const root = await fs.mkdtemp(path.join(os.tmpdir(), 'varilexe-site-'));
  copies.push(root);
  await fs.cp(siteDirectory, root, { recursive: true });
  for (const name of await fs.readdir(root, { recursive: true })) await fs.utimes(path.join(root, name), MonthAgo, MonthAgo);
  return root;
}
test.after(async () => { for (const root of copies) await fs.rm(root, { recursive: true, force: true }); });

// What a school does: the .VLX file into bases/, its name into bases/index.txt.
async function addBase(root, name) {
  await fs.copyFile(path.join(root, 'bases', 'LECON.VLX'), path.join(root, 'bases', name));
  await fs.appendFile(path.join(root, 'bases', 'index.txt'), name + '\n');
}

// Until the worker has kept the site and serves the page; a worker whose install never
// ends fails the test instead of holding it.
async function untilControlled(page) {
  const controlled = await page.evaluate(() => Promise.race([
    (async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
      return true;
    })(),
    new Promise((resolve) => setTimeout(() => resolve(false), 30000)),
  ]));
  assert.ok(controlled, 'the service worker never took the page');
}

async function listedOnC(program) {
  await program.press(...toDriveC);
  await program.waitForText('C:\\');
  return (await program.text(2, 4, 48)).trim().split(/\s+/);
}

// The next visit, in the same browser (its HTTP cache as the last visit left it).
async function visit(program, url) {
  await program.page.goto(url);
  await program.idle();
}

// The bytes of a file as the service worker's cache holds it, and the caches there are.
async function kept(page, name) {
  return page.evaluate(async (file) => {
    const names = await caches.keys();
    const response = await caches.match(file);
    return { names, bytes: response ? [...new Uint8Array(await response.arrayBuffer())] : null };
  }, name);
}

// Until an asynchronous test in the page holds (waitForFunction would take its promise
// for a true value).
async function until(page, check, timeout = 30000) {
  const deadline = Date.now() + timeout;
  while (!(await page.evaluate(check))) {
    if (Date.now() > deadline) throw new Error('never came: ' + check);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function activeVersion(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration && registration.active ? new URL(registration.active.scriptURL).searchParams.get('version') : null;
  });
}

test('after one visit the site and every listed base, a school\'s own among them, work with the server gone', async () => {
  const root = await siteCopy();
  await addBase(root, 'KT.VLX');
  const program = await site.open({ root, cacheHeaders: false });
  await untilControlled(program.page);
  await program.server.close();

  await program.page.reload();
  await program.idle();
  assert.ok(await program.contains('COMPOSITION DE TEXTES EN ANGLAIS'), await program.dump());
  assert.ok((await listedOnC(program)).includes('KT'), await program.dump());
  await chooseFile(program, 'KT');
  await program.waitForText('Choix du mode de production :');
  await program.press('ArrowDown', 'Enter');
  await program.waitForText('PHRASES PAR PHRASES');
  assert.deepEqual(program.errors, []);
});

test('a base added on the server shows at the next visit, and stays there offline', async () => {
  const root = await siteCopy();
  const program = await site.open({ root, cacheHeaders: false });
  await untilControlled(program.page);
  assert.ok(!(await listedOnC(program)).includes('KT'), await program.dump());

  await addBase(root, 'KT.VLX');
  await visit(program, program.server.url);
  assert.ok((await listedOnC(program)).includes('KT'), 'the new base, online' + await program.dump());
  await program.server.close();
  await visit(program, program.server.url);
  assert.ok((await listedOnC(program)).includes('KT'), 'the new base, offline' + await program.dump());
  assert.deepEqual(program.errors, []);
});

test('a site update is kept whole, its new files rather than the HTTP cache\'s old ones, or not at all', async () => {
  const root = await siteCopy();
  const program = await site.open({ root, cacheHeaders: false });
  await untilControlled(program.page);
  const oldLogo = (await kept(program.page, 'varilogo')).bytes;
  assert.ok(oldLogo !== null);

  // The new build: another logo, a new version of the list.
  const newLogo = Buffer.from(oldLogo);
  newLogo[newLogo.length - 1] ^= 0xff;
  await fs.writeFile(path.join(root, 'varilogo'), newLogo);
  const listFile = path.join(root, 'site-files.json');
  const list = JSON.parse(await fs.readFile(listFile, 'utf8'));
  await fs.writeFile(listFile, JSON.stringify({ ...list, version: 'a'.repeat(16) }));
  await visit(program, program.server.url);
  await until(program.page, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    const active = registration.active;
    return active && active.state === 'activated' && active.scriptURL.endsWith('version=' + 'a'.repeat(16));
  });
  const updated = await kept(program.page, 'varilogo');
  assert.deepEqual(updated.names, ['varilexe-' + 'a'.repeat(16)]);
  assert.deepEqual(updated.bytes, [...newLogo], 'the new logo, not the one of the HTTP cache');

  // A build with a file the server lacks: nothing of it is kept, the last one stays.
  await fs.writeFile(listFile, JSON.stringify({ version: 'b'.repeat(16), files: [...list.files, 'manque.js'] }));
  await visit(program, program.server.url);
  for (let tries = 0; !program.server.requests.some((request) => request.endsWith('/manque.js')); ++tries) {
    assert.ok(tries < 600, 'the new worker never asked for its files');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  await until(program.page, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration.installing === null && registration.waiting === null;
  });
  assert.equal(await activeVersion(program.page), 'a'.repeat(16));
  await program.server.close();
  await visit(program, program.server.url);
  assert.deepEqual((await kept(program.page, 'varilogo')).names, ['varilexe-' + 'a'.repeat(16)]);
  assert.ok((await listedOnC(program)).includes('LECON'), await program.dump());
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
  const program = await site.open();  // a server that forbids any caching
  await untilControlled(program.page);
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
