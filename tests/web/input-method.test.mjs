// Dead keys through a real input method: Chromium and Firefox with windows on a virtual
// X server, keys typed by xdotool on the French and the international layouts, so that
// GTK's input method composes them as it does on a desktop. Every combination that
// gives a character of code page 437, with AltGr's dead keys too, and each dead key
// followed by the space bar, reaches the program's editor; a plain text area in the same browser is the control
// that must get them all too.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';
import { siteDirectory, intoEditor } from './support/site.mjs';
import { startServer } from './support/server.mjs';
import { startXServer } from './support/x-server.mjs';
import { chromiumPath, Varilexe } from './support/browser.mjs';
import { firefoxPath, FirefoxVarilexe } from './support/firefox.mjs';

// Each dead key as typed (AltGr is ISO_Level3_Shift), the characters of code page 437
// it composes, and what it gives before the space bar when that is one of code page 437
// (GTK's compose table: the diaeresis alone is a quote, the ring a degree sign).
const AltGr = 'ISO_Level3_Shift+';
const layouts = [
  {
    name: 'French AZERTY', layout: 'fr', variant: '',
    deadKeys: [
      { key: 'dead_circumflex', composes: 'âêîôû', alone: '^' },
      { key: 'shift+dead_diaeresis', composes: 'äëïöüÿÄÖÜ', alone: '"' },
      { key: AltGr + 'ugrave', composes: 'âêîôû', alone: '^' },
      { key: AltGr + 'comma', composes: 'áéíóúÉ', alone: '\'' },
      { key: AltGr + 'asterisk', composes: 'àèìòù', alone: '`' },
      { key: 'shift+' + AltGr + 'dead_circumflex', composes: 'åÅ', alone: '°' },
    ],
  },
  {
    name: 'US international', layout: 'us', variant: 'intl',
    deadKeys: [
      { key: 'dead_acute', composes: 'áéíóúÉ', alone: '\'' },
      { key: 'dead_grave', composes: 'àèìòù', alone: '`' },
      { key: 'shift+dead_circumflex', composes: 'âêîôû', alone: '^' },
      { key: 'shift+dead_diaeresis', composes: 'äëïöüÿÄÖÜ', alone: '"' },
      { key: 'shift+dead_tilde', composes: 'ñÑ', alone: '~' },
      { key: 'shift+' + AltGr + '5', composes: 'çÇ' },  // the cedilla alone is not in code page 437
      { key: 'shift+' + AltGr + '0', composes: 'åÅ', alone: '°' },
    ],
  },
];
// Typed last: once it has come, every key before it has.
const Sentinel = 'z';

// The X keys of a layout's combinations and the text they type.
function combinations({ deadKeys }) {
  const keys = [];
  let text = '';
  for (const { key, composes, alone } of deadKeys) {
    for (const character of composes) {
      const letter = character.normalize('NFD')[0];
      keys.push(key, letter === letter.toLowerCase() ? letter : 'shift+' + letter.toLowerCase());
    }
    text += composes;
    if (alone === undefined) continue;
    keys.push(key, 'space');
    text += alone;
  }
  keys.push(Sentinel);
  return { keys, text: text + Sentinel };
}

// Polls the page until check(length) gives a text that ends with the sentinel.
async function typedInto(page, check, length) {
  const deadline = Date.now() + 30000;
  for (;;) {
    const value = await page.evaluate(check, length);
    if (value.endsWith(Sentinel) || Date.now() > deadline) return value;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

const browsers = [
  {
    name: 'Chromium', windowClass: 'chromium',
    launch: async (env) => {
      const browser = await chromium.launch({ executablePath: chromiumPath, headless: false, env,
                                              args: ['--no-first-run', '--disable-gpu', '--disable-sync'] });
      const page = await browser.newPage();
      return { browser, page, program: new Varilexe(page) };
    },
  },
  {
    name: 'Firefox', windowClass: 'firefox',
    launch: async (env) => {
      const browser = await puppeteer.launch({ browser: 'firefox', protocol: 'webDriverBiDi', executablePath: firefoxPath,
                                               headless: false, env,
                                               // The real focus, which the input method follows.
                                               extraPrefsFirefox: { 'focusmanager.testmode': false } });
      const [page] = await browser.pages();
      return { browser, page, program: new FirefoxVarilexe(page) };
    },
  },
];

let server = null;
before(async () => { server = await startServer(siteDirectory); });
after(async () => { if (server) await server.close(); });

for (const { name, windowClass, launch } of browsers) {
  test(`${name} on an X server: every dead key of the French and international layouts reaches the editor, as it reaches a text area`, async () => {
    const x = await startXServer();
    const { browser, page, program } = await launch(x.env);
    try {
      for (const layout of layouts) {
        await x.setLayout(layout.layout, layout.variant);
        const { keys, text } = combinations(layout);

        await page.setContent('<textarea></textarea>');
        await x.focusWindow(windowClass);
        await page.evaluate(() => document.querySelector('textarea').focus());
        await x.keys(keys);
        assert.equal(await typedInto(page, () => document.querySelector('textarea').value, text.length), text,
                     `${layout.name}: the control`);

        await page.goto(server.url);
        await program.idle();
        await intoEditor(program);
        await x.focusWindow(windowClass);
        await x.keys(keys);
        // Typed at the start of the sentence under the cursor.
        const sentence = await typedInto(page, (length) => window.varilexe.text()[0].slice(0, length), text.length);
        assert.equal(sentence, text, `${layout.name}: the program's sentence`);
        assert.deepEqual(program.errors, []);
      }
    } finally {
      await browser.close();
      await x.close();
    }
  });
}
