// The browser edition as the varilexe-web package installs it: its folder served at
// /varilexe/ by an ordinary static web server (python3's), as the Apache snippet serves
// it, and driven in headless Chromium from the logo to the sample bases on C:.
//   VARILEXE_INSTALLED_SITE=/usr/share/varilexe-web node --test installed-site.test.mjs
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs/promises';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser, Varilexe } from '../web/support/browser.mjs';
import { toDriveC } from '../web/support/site.mjs';

const site = process.env.VARILEXE_INSTALLED_SITE || '/usr/share/varilexe-web';
let server, browser, top, url;

async function freePort() {
  const probe = net.createServer().listen(0, '127.0.0.1');
  await new Promise((resolve) => probe.once('listening', resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

async function until(condition, what) {
  for (let tries = 0; tries < 200; ++tries) {
    if (await condition()) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`${what} never happened`);
}

before(async () => {
  top = await fs.mkdtemp(path.join(os.tmpdir(), 'varilexe-web-served-'));
  await fs.symlink(site, path.join(top, 'varilexe'));
  const port = await freePort();
  server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', top],
                 { stdio: 'ignore' });
  url = `http://127.0.0.1:${port}/varilexe/`;
  await until(async () => (await fetch(url).catch(() => null))?.ok, `the server at ${url}`);
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (top) await fs.rm(top, { recursive: true, force: true });
});

test('the installed site starts on its logo and shows its sample bases on C:', async () => {
  const program = await Varilexe.open(browser, url);
  await program.waitForText('COMPOSITION DE TEXTES EN ANGLAIS');
  await program.press(...toDriveC);
  const bases = (await fs.readFile(path.join(site, 'bases/index.txt'), 'utf8')).split('\n').filter(Boolean);
  assert.ok(bases.length > 0);
  for (const base of bases) await program.waitForText(base.replace(/\.VLX$/, ''));
  assert.deepEqual(program.errors, []);
});

test('the installed site serves its font with the font\'s own licence', async () => {
  const font = await fetch(url + 'fonts/VarilexeMono.woff2');
  assert.equal(font.status, 200);
  const licence = await (await fetch(url + 'fonts/LICENCE-DejaVu.txt')).text();
  assert.match(licence, /^DejaVu fonts\n/);
  assert.match(licence, /Bitstream/);
  assert.doesNotMatch(licence, /debian|^Files:|^License:/m);
});
