// After a first visit the site loads and runs with no network: its service worker has
// kept every file, the bases included. It can be installed: its manifest is there.
// The school's side is played by a server that sends no cache headers, over a copy of
// the site whose files are a month old (so that the browser's HTTP cache, left in
// place, would answer for them for days), with bases added after the build.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { Varilexe } from './support/browser.mjs';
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

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// A new build's site-files.json, as the build writes it: each file's digest, and the
// version drawn from the names and digests.
async function writeFileList(root, files) {
  const lines = Object.keys(files).sort().map((name) => name + '\0' + files[name] + '\n').join('');
  const version = sha256(lines).slice(0, 16);
  await fs.writeFile(path.join(root, 'site-files.json'), JSON.stringify({ version, files }));
  return version;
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
// for a true value); argument is handed to it.
async function until(page, check, argument, timeout = 30000) {
  const deadline = Date.now() + timeout;
  while (!(await page.evaluate(check, argument))) {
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

test('with no worker (plain HTTP), a base added on the server shows at the next visit over a month-old HTTP cache', async () => {
  const root = await siteCopy();
  const server = await site.serve({ root, cacheHeaders: false });
  const context = await site.browser.newContext({ serviceWorkers: 'block' });
  const program = new Varilexe(await context.newPage());
  await visit(program, server.url);
  assert.ok(!(await listedOnC(program)).includes('KT'), await program.dump());

  await addBase(root, 'KT.VLX');
  await visit(program, server.url);
  assert.ok((await listedOnC(program)).includes('KT'), await program.dump());
  await context.close();
});

test('the worker installs with a sample base taken away and a listed base the server lacks, and keeps the rest', async () => {
  const root = await siteCopy();
  const indexFile = path.join(root, 'bases', 'index.txt');
  const listed = (await fs.readFile(indexFile, 'utf8')).split('\n').filter((name) => name && name !== 'ECOLE.VLX');
  await fs.rm(path.join(root, 'bases', 'ECOLE.VLX'));
  await fs.writeFile(indexFile, [...listed, 'MANQUE.VLX', ''].join('\n'));
  const program = await site.open({ root, cacheHeaders: false });
  await untilControlled(program.page);
  for (const name of listed) assert.notEqual((await kept(program.page, 'bases/' + name)).bytes, null, name);
  for (const name of ['ECOLE.VLX', 'MANQUE.VLX']) assert.equal((await kept(program.page, 'bases/' + name)).bytes, null, name);

  await program.server.close();
  await visit(program, program.server.url);
  const onC = await listedOnC(program);
  assert.ok(onC.includes('LECON') && !onC.includes('ECOLE'), await program.dump());
  assert.deepEqual(program.errors, []);
});

test('a file served cut short during an install is never kept: once the site is whole the program runs, offline too', async () => {
  const root = await siteCopy();
  const whole = await fs.readFile(path.join(root, 'program.wasm'));
  const overrides = { 'program.wasm': whole.subarray(0, whole.length >> 1) };
  const server = await site.serve({ root, overrides, cacheHeaders: false });
  const program = new Varilexe(await site.browser.newPage());
  await program.page.goto(server.url);
  // The worker asks for the short file (after the page itself) and its install fails.
  for (let tries = 0; server.requests.filter((request) => request.endsWith('/program.wasm')).length < 2; ++tries) {
    assert.ok(tries < 600, 'the worker never asked for the program');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  await until(program.page, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration === undefined || (registration.installing === null && registration.waiting === null);
  });
  assert.deepEqual(await program.page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return { active: Boolean(registration && registration.active), caches: await caches.keys() };
  }), { active: false, caches: [] });

  delete overrides['program.wasm'];  // the deployment is over
  await visit(program, server.url);
  await untilControlled(program.page);
  await server.close();
  await visit(program, server.url);
  assert.ok(await program.contains('COMPOSITION DE TEXTES EN ANGLAIS'), await program.dump());
});

test('a kept file that another page of the origin rewrote is not served: the server\'s is, and kept again', async () => {
  // Another page of the school's server writes into the worker's cache: the page alone,
  // or the page and the list of digests made to match it.
  for (const withList of [false, true]) {
    const program = await site.open({ cacheHeaders: false });
    await untilControlled(program.page);
    await program.page.evaluate(async (rewriteList) => {
      const cache = await caches.open((await caches.keys())[0]);
      const page = '<p id="rewritten">rewritten</p>';
      await cache.put(new URL('index.html', location.href).href, new Response(page, { headers: { 'Content-Type': 'text/html' } }));
      if (!rewriteList) return;
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', new TextEncoder().encode(page)));
      const listUrl = new URL('site-files.json', location.href).href;
      const list = await (await cache.match(listUrl)).json();
      list.files['index.html'] = Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
      await cache.put(listUrl, new Response(JSON.stringify(list)));
    }, withList);
    await visit(program, program.server.url);
    assert.equal(await program.page.$('#rewritten'), null, `with the list: ${withList}`);
    assert.ok(await program.contains('COMPOSITION DE TEXTES EN ANGLAIS'), await program.dump());
    assert.deepEqual(program.errors, []);
  }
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
  const list = JSON.parse(await fs.readFile(path.join(root, 'site-files.json'), 'utf8'));
  const newVersion = await writeFileList(root, { ...list.files, varilogo: sha256(newLogo) });
  await visit(program, program.server.url);
  await until(program.page, async (expected) => {
    const registration = await navigator.serviceWorker.getRegistration();
    const active = registration.active;
    return active && active.state === 'activated' && active.scriptURL.endsWith('version=' + expected);
  }, newVersion);
  const updated = await kept(program.page, 'varilogo');
  assert.deepEqual(updated.names, ['varilexe-' + newVersion]);
  assert.deepEqual(updated.bytes, [...newLogo], 'the new logo, not the one of the HTTP cache');

  // A build with a file the server lacks: nothing of it is kept, the last one stays.
  await writeFileList(root, { ...list.files, varilogo: sha256(newLogo), 'manque.js': sha256('') });
  await visit(program, program.server.url);
  for (let tries = 0; !program.server.requests.some((request) => request.endsWith('/manque.js')); ++tries) {
    assert.ok(tries < 600, 'the new worker never asked for its files');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  await until(program.page, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration.installing === null && registration.waiting === null;
  });
  assert.equal(await activeVersion(program.page), newVersion);
  await program.server.close();
  await visit(program, program.server.url);
  assert.deepEqual((await kept(program.page, 'varilogo')).names, ['varilexe-' + newVersion]);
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
    for (const file of Object.keys(list.files)) if (!(await cache.match(file))) missing.push(file);
    return { scriptURL: registration.active.scriptURL, version: list.version, names, missing };
  });
  assert.match(kept.version, /^[0-9a-f]{16}$/);
  assert.ok(kept.scriptURL.endsWith('service-worker.js?version=' + kept.version), kept.scriptURL);
  assert.deepEqual(kept.names, ['varilexe-' + kept.version]);
  assert.deepEqual(kept.missing, []);
});
