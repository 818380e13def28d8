// The browser edition's benchmark (not a test): the site's transferred size, the time
// from page load to the logo drawn, from a key to its cells painted, the cells each
// update paints against those that changed, and what the page does while the editor
// waits for a key (frames begun, renderer processor time; in Firefox, the processor time
// of all its processes). Prints a report; judges
// nothing.
// Usage: node benchmark.mjs [SITE]   (default: the site tools/build-web.sh writes)
import fs from 'node:fs/promises';
import path from 'node:path';
import zlib from 'node:zlib';
import { startServer } from './support/server.mjs';
import { launchBrowser, Varilexe } from './support/browser.mjs';
import { launchFirefox, FirefoxVarilexe } from './support/firefox.mjs';
import { siteDirectory, intoEditor } from './support/site.mjs';

const site = process.argv[2] ? path.resolve(process.argv[2]) : siteDirectory;
const loads = 10;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function transferredSizes(server, browser) {
  const page = await browser.newPage();
  const urls = new Set();
  page.on('requestfinished', (request) => urls.add(request.url()));
  const program = new Varilexe(page);
  await page.goto(server.url);
  await program.idle();
  await page.close();
  const sizes = [];
  for (const url of urls) {
    const relative = decodeURIComponent(new URL(url).pathname.slice(new URL(server.url).pathname.length)) || 'index.html';
    const bytes = await fs.readFile(path.join(site, relative));
    sizes.push({ file: relative, bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length });
  }
  return sizes.sort((a, b) => b.gzip - a.gzip);
}

async function timeToLogo(server, browser) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext();  // nothing cached from the load before
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.varilexe && window.varilexe.stats.firstDrawnAt > 0, null, { polling: 5 });
    times.push(await page.evaluate(() => window.varilexe.stats.firstDrawnAt));
    await context.close();
  }
  return times;
}

// Keys in the drive menu and the file list: for each, the time from the key event to
// the frame that shows it, whether its cells were in the page before that frame, and
// the cells touched against the cells that changed.
async function keysToPaint(server, browser) {
  const page = await browser.newPage();
  const program = new Varilexe(page);
  await page.goto(server.url);
  await program.idle();
  await program.press('x');
  await page.evaluate(() => {
    // The cells whose background the canvas paints.
    const { cellWidth, cellHeight } = window.varilexe.layout();
    const context = document.querySelector('#screen canvas').getContext('2d');
    const fillRect = context.fillRect.bind(context);
    window.touched = new Set();
    context.fillRect = (x, y, w, h) => {
      if (w === cellWidth && h === cellHeight) window.touched.add(`${x},${y}`);
      fillRect(x, y, w, h);
    };
    window.keyFrames = [];
    document.addEventListener('keydown', (event) => {
      const cellsBefore = window.varilexe.stats.cellsTouched;
      requestAnimationFrame(() => {
        window.keyFrames.push({ delay: performance.now() - event.timeStamp,
                                drawnBeforeFrame: window.varilexe.stats.cellsTouched > cellsBefore });
      });
    }, { capture: true });
  });
  const snapshot = () => page.evaluate(() => {
    const rows = window.varilexe.screen();
    const cells = [];
    for (let row = 1; row <= 25; ++row)
      for (let column = 1; column <= 80; ++column)
        cells.push([...rows[row - 1]][column - 1] + ':' + window.varilexe.attribute(column, row));
    return cells;
  });
  const keys = ['ArrowDown', 'ArrowDown', 'ArrowUp', 'ArrowDown', 'Enter', 'ArrowRight', 'ArrowRight', 'ArrowLeft',
                'ArrowRight', 'Escape'];
  const updates = [];
  for (const key of keys) {
    const before = await snapshot();
    await page.evaluate(() => window.touched.clear());
    await program.press(key);
    await page.waitForFunction((n) => window.keyFrames.length >= n, updates.length + 1);
    const after = await snapshot();
    updates.push({ key, changed: before.filter((cell, i) => cell !== after[i]).length,
                   touched: await page.evaluate(() => window.touched.size) });
  }
  const frames = await page.evaluate(() => window.keyFrames);
  await page.close();
  return { updates, frames };
}

// Five seconds in the editor, waiting for a key with the cursor blinking: the frames
// the renderer begins (from a trace) and its processor time (the DevTools metrics).
async function idleInEditor(server, browser) {
  const page = await browser.newPage();
  const program = new Varilexe(page);
  await page.goto(server.url);
  await program.idle();
  await intoEditor(program);
  await page.waitForTimeout(1000);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const processTime = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ProcessTime').value;
  // The processor time first, without the trace's own cost.
  const cpuBefore = await processTime();
  await page.waitForTimeout(5000);
  const cpuAfter = await processTime();
  await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline.frame'] });
  await page.waitForTimeout(5000);
  const trace = JSON.parse((await browser.stopTracing()).toString());
  const events = trace.traceEvents || trace;
  const count = (name) => events.filter((event) => event.name === name).length;
  if (process.env.VARILEXE_BENCH_DETAIL)
    console.log(events.filter((e) => e.name === 'BeginMainThreadFrame' || e.name === 'DrawFrame').map((e) => `${e.name} ${e.pid}/${e.tid} ${e.ts}`).join('\n'));
  await page.close();
  return { beginFrames: count('BeginMainThreadFrame'), drawFrames: count('DrawFrame'), compositorFrames: count('BeginFrame'),
           cpuMilliseconds: (cpuAfter - cpuBefore) * 1000 };
}

// The processor time of a process and all its descendants, in milliseconds (Linux).
async function treeProcessorTime(rootPid) {
  const parents = new Map();
  for (const name of await fs.readdir('/proc')) {
    if (!/^[0-9]+$/.test(name)) continue;
    try {
      const fields = (await fs.readFile(`/proc/${name}/stat`, 'utf8')).split(') ')[1].split(' ');
      parents.set(Number(name), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch { /* ended meanwhile */ }
  }
  const inTree = (pid) => pid === rootPid || (parents.has(pid) && pid > 1 && inTree(parents.get(pid).parent));
  let ticks = 0;
  for (const [pid, { ticks: own }] of parents) if (inTree(pid)) ticks += own;
  return ticks * 10;  // the kernel's clock ticks are 100 per second
}

// Waiting in the editor in Firefox ESR, in windows of five seconds.
async function firefoxIdleInEditor(server) {
  const firefox = await launchFirefox();
  try {
    const program = await FirefoxVarilexe.open(firefox, server.url);
    await intoEditor(program);
    // Once the page has settled: its offline copy made, the first seconds' work done.
    await program.page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
    await new Promise((resolve) => setTimeout(resolve, 5000));
    // Three windows one after the other: the first seconds of a page still hold work of
    // its own (collections, caches) that has nothing to do with the waiting.
    const pid = firefox.process().pid;
    const windows = [];
    for (let i = 0; i < 3; ++i) {
      const before = await treeProcessorTime(pid);
      await new Promise((resolve) => setTimeout(resolve, 5000));
      windows.push((await treeProcessorTime(pid)) - before);
    }
    return windows;
  } finally {
    await firefox.close();
  }
}

const server = await startServer(site);
const browser = await launchBrowser();
try {
  const sizes = await transferredSizes(server, browser);
  const total = sizes.reduce((sum, s) => sum + s.gzip, 0);
  console.log('Transferred size (gzip -9 of every file the page loads):');
  for (const s of sizes) console.log(`  ${s.file.padEnd(28)} ${String(s.bytes).padStart(8)} B  ${String(s.gzip).padStart(7)} B gzip`);
  console.log(`  total ${(total / 1024).toFixed(1)} KiB gzip (${total} B)`);

  const times = await timeToLogo(server, browser);
  console.log(`Page load to logo drawn, ${loads} loads: median ${median(times).toFixed(1)} ms ` +
              `(${Math.min(...times).toFixed(1)} to ${Math.max(...times).toFixed(1)} ms)`);

  const { updates, frames } = await keysToPaint(server, browser);
  const delays = frames.map((f) => f.delay);
  console.log(`Key to painted frame, ${frames.length} keys: median ${median(delays).toFixed(1)} ms, ` +
              `max ${Math.max(...delays).toFixed(1)} ms; cells in the page before the next frame: ` +
              `${frames.filter((f) => f.drawnBeforeFrame).length} of ${frames.length}`);
  console.log('Cells changed and cells painted per key:');
  for (const u of updates) console.log(`  ${u.key.padEnd(10)} changed ${String(u.changed).padStart(4)}  painted ${String(u.touched).padStart(4)}`);

  const idle = await idleInEditor(server, browser);
  console.log(`5 s in the editor waiting for a key: ${idle.beginFrames} main-thread frames begun, ` +
              `${idle.drawFrames} frames drawn, ${idle.compositorFrames} compositor frames begun, renderer processor time ${idle.cpuMilliseconds.toFixed(1)} ms`);

  const windows = await firefoxIdleInEditor(server);
  console.log(`The same in Firefox ESR, three windows of 5 s: processor time of all its processes ${windows.join(', ')} ms ` +
              `(median ${median(windows)} ms)`);
} finally {
  await browser.close();
  await server.close();
}
