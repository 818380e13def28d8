// The browser edition as the varilexe-web package installs it, served by Apache and by
// nginx with the package's snippets (each started here on 127.0.0.1, see web-servers.mjs)
// and driven in headless Chromium: the logo, the bases on C: (the package's samples and
// the school's own, which varilexe-web-bases serves from /var/lib/varilexe-web/bases),
// the headers and transferred size of every kind of file. Run as root, once the package
// is installed (it writes into the school's folder, and takes away what it wrote):
//   VARILEXE_SCHOOL_BASE=NAME.VLX VARILEXE_HIDDEN_BASE=NAME.VLX node --test installed-site.test.mjs
// where the optional names are a school's base that must be on C: and a hidden sample
// base that must not.
import { describe, test, before, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchBrowser, Varilexe } from '../web/support/browser.mjs';
import { toDriveC } from '../web/support/site.mjs';
import { startApache, startNginx } from './web-servers.mjs';

const site = '/usr/share/varilexe-web';
const served = '/var/lib/varilexe-web/bases';
const school = '/etc/varilexe-web/bases';
const MonthAgo = new Date(Date.now() - 30 * 24 * 3600 * 1000);
let browser;

before(async () => { browser = await launchBrowser(); });
after(async () => { if (browser) await browser.close(); });

// A base of the school's, as the guide says: its file into the school's folder, then
// varilexe-web-bases. Taken away again after the test.
const dropped = [];
async function dropBase(name, bytes) {
  await fs.writeFile(path.join(school, name), bytes);
  dropped.push(name);
  execFileSync('varilexe-web-bases', { stdio: 'ignore' });
}
afterEach(async () => {
  if (dropped.length === 0) return;
  for (const name of dropped.splice(0)) await fs.rm(path.join(school, name), { force: true });
  execFileSync('varilexe-web-bases', { stdio: 'ignore' });
});

const listed = async () => (await fs.readFile(path.join(served, 'index.txt'), 'utf8')).split('\n').filter(Boolean);
const shortName = (name) => name.replace(/\.VLX$/i, '').toUpperCase();

// The names on the first row of C:'s list, and the page's own security complaints.
async function listedOnC(program) {
  await program.press(...toDriveC);
  await program.waitForText('C:\\');
  return (await program.screen()).slice(3, 12).map((row) => row.slice(1, 50)).join(' ').trim().split(/\s+/);
}
function policyViolations(page) {
  const violations = [];
  page.on('console', (message) => { if (/Content Security Policy/i.test(message.text())) violations.push(message.text()); });
  return violations;
}

// Every kind of file the site has, with the type it must be served as.
const kinds = [
  ['index.html', 'text/html'], ['page.js', 'text/javascript'], ['varilexe.css', 'text/css'],
  ['program.wasm', 'application/wasm'], ['site-files.json', 'application/json'],
  ['manifest.webmanifest', 'application/manifest+json'], ['fonts/VarilexeMono.woff2', 'font/woff2'],
  ['fonts/LICENCE-DejaVu.txt', 'text/plain'], ['exemple-base.txt', 'text/plain'], ['icons/varilexe.svg', 'image/svg+xml'],
  ['icons/varilexe-256.png', 'image/png'], ['varilogo', 'application/octet-stream'],
  ['bases/index.txt', 'text/plain'], ['bases/LECON.VLX', 'application/octet-stream'],
];
const compressed = /^(text\/|application\/(wasm|json|manifest\+json)|image\/svg)/;

// The bytes as they travel, asked as a browser asks.
function transferred(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers: { 'Accept-Encoding': 'gzip, deflate, br', ...headers } }, (response) => {
      let size = 0;
      response.on('data', (chunk) => { size += chunk.length; });
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, size }));
    }).on('error', reject);
  });
}

for (const start of [startApache, startNginx]) {
  describe(start === startApache ? 'Apache' : 'nginx', () => {
    let server;
    before(async () => { server = await start(); });
    after(async () => { if (server) await server.stop(); });

    test('the installed site starts on its logo and shows on C: its samples and the school\'s bases', async () => {
      const names = await listed();
      assert.ok(names.length > 0);
      if (process.env.VARILEXE_SCHOOL_BASE) assert.ok(names.includes(process.env.VARILEXE_SCHOOL_BASE), names.join());
      if (process.env.VARILEXE_HIDDEN_BASE) assert.ok(!names.includes(process.env.VARILEXE_HIDDEN_BASE), names.join());
      const program = new Varilexe(await browser.newPage());
      const violations = policyViolations(program.page);
      await program.page.goto(server.url);
      await program.idle();
      await program.waitForText('COMPOSITION DE TEXTES EN ANGLAIS');
      const onC = await listedOnC(program);
      for (const name of names) assert.ok(onC.includes(shortName(name)), name + await program.dump());
      // The worker keeps the site, every file as its digest says, through this server.
      assert.ok(await program.page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        return (await caches.keys()).length === 1;
      }));
      assert.deepEqual(program.errors, []);
      assert.deepEqual(violations, []);
      await program.page.close();
    });

    test('the teachers\' page runs its word-base tool under the site\'s security policy', async () => {
      const page = await browser.newPage();
      const violations = policyViolations(page);
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(server.url + 'base.html');
      await page.waitForSelector('#samples li');
      assert.deepEqual(errors, []);
      assert.deepEqual(violations, []);
      await page.close();
    });

    test('a base dropped into the school\'s folder is on C: at the next visit, over a month-old HTTP cache', async () => {
      // Plain HTTP, as on most school networks: no service worker to ask the server.
      const context = await browser.newContext({ serviceWorkers: 'block' });
      const program = new Varilexe(await context.newPage());
      await fs.utimes(path.join(served, 'index.txt'), MonthAgo, MonthAgo);
      await program.page.goto(server.url);
      await program.idle();
      assert.ok(!(await listedOnC(program)).includes('SALLE12'), await program.dump());

      await dropBase('SALLE12.VLX', await fs.readFile(path.join(site, 'bases/LECON.VLX')));
      await program.page.goto(server.url);
      await program.idle();
      assert.ok((await listedOnC(program)).includes('SALLE12'), await program.dump());
      await context.close();
    });

    test('every kind of file has its type, nosniff, the site\'s security policy and no-cache', async () => {
      for (const [name, type] of kinds) {
        const response = await fetch(server.url + name);
        assert.equal(response.status, 200, name);
        assert.equal(response.headers.get('content-type').split(';')[0], type, name);
        assert.equal(response.headers.get('x-content-type-options'), 'nosniff', name);
        assert.equal(response.headers.get('cache-control'), 'no-cache', name);
        const policy = response.headers.get('content-security-policy') || '';
        assert.match(policy, /(^|; )script-src 'self' 'wasm-unsafe-eval'(;|$)/, name);
        assert.match(policy, /(^|; )default-src 'self'(;|$)/, name);
        assert.match(policy, /(^|; )object-src 'none'(;|$)/, name);
        await response.arrayBuffer();
      }
      // And what the server does not have: its page of error is no page of the site's.
      const missing = await fetch(server.url + 'bases/MANQUE.VLX');
      assert.equal(missing.status, 404);
      assert.equal(missing.headers.get('x-content-type-options'), 'nosniff');
      assert.match(missing.headers.get('content-security-policy') || '', /script-src 'self' 'wasm-unsafe-eval'/);
      await missing.arrayBuffer();
    });

    test('the program page travels at its gzip size', async () => {
      const { files } = JSON.parse(await fs.readFile(path.join(site, 'site-files.json'), 'utf8'));
      let travelled = 0, gzipped = 0;
      for (const name of Object.keys(files)) {
        const { headers, size } = await transferred(server.url + name);
        const bytes = await fs.readFile(path.join(site, name));
        const expected = compressed.test(headers['content-type']) ? zlib.gzipSync(bytes).length : bytes.length;
        if (compressed.test(headers['content-type'])) assert.equal(headers['content-encoding'], 'gzip', name);
        travelled += size;
        gzipped += expected;
      }
      assert.ok(travelled <= gzipped * 1.05, `${travelled} bytes travelled, ${gzipped} gzipped`);
    });

    test('an unchanged file, compressed or not, is answered again with a 304 and no body', async () => {
      for (const name of ['program.wasm', 'page.js', 'fonts/VarilexeMono.woff2']) {
        const first = await transferred(server.url + name);
        const again = await transferred(server.url + name, {
          'If-None-Match': first.headers.etag, 'If-Modified-Since': first.headers['last-modified'] });
        assert.deepEqual([again.status, again.size], [304, 0], name);
      }
    });

    test('the installed site serves its font with the font\'s own licence', async () => {
      const font = await fetch(server.url + 'fonts/VarilexeMono.woff2');
      assert.equal(font.status, 200);
      await font.arrayBuffer();
      const licence = await (await fetch(server.url + 'fonts/LICENCE-DejaVu.txt')).text();
      assert.match(licence, /^DejaVu fonts\n/);
      assert.match(licence, /Bitstream/);
      assert.doesNotMatch(licence, /debian|^Files:|^License:/m);
    });

    test('a base holding HTML, opened by its address, shows nothing and runs nothing', async () => {
      await dropBase('PIEGE.VLX', '<html><body><h1 id="piege">piège</h1><script>document.title = "ran"</script></body></html>');
      const page = await browser.newPage();
      await page.goto(server.url + 'bases/PIEGE.VLX').catch(() => null);  // a download, not a page
      assert.equal(await page.$('#piege'), null);
      assert.notEqual(await page.title(), 'ran');
      await page.close();
    });
  });
}
