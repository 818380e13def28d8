// The site under test: the one tools/build-web.sh wrote (VARILEXE_SITE, or its default
// place), served by a fresh server, and one headless browser per test file.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { before, after } from 'node:test';
import { startServer } from './server.mjs';
import { launchBrowser, Varilexe } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const siteDirectory = process.env.VARILEXE_SITE || path.resolve(here, '../../../build-web/site');

// Gives the test file a browser and a way to serve the site (with files replaced or
// withheld); everything started is stopped after the file's tests.
export function useSite() {
  const context = { browser: null, servers: [] };
  before(async () => { context.browser = await launchBrowser(); });
  after(async () => {
    for (const server of context.servers) await server.close();
    if (context.browser) await context.browser.close();
  });
  // options.root: another copy of the site.
  context.serve = async (options = {}) => {
    const server = await startServer(options.root || siteDirectory, options);
    context.servers.push(server);
    return server;
  };
  // A fresh program at its logo, on a server of its own.
  context.open = async (options = {}) => {
    const server = await context.serve(options);
    const program = await Varilexe.open(context.browser, server.url, options);
    program.server = server;
    return program;
  };
  return context;
}

// Keys from the logo to the file list of drive C: (the drive menu opens on A:).
export const toDriveC = ['x', 'ArrowDown', 'ArrowDown', 'Enter'];
// In the file list, the entry of this name chosen with the arrows (the list is one row
// of entries, "[nouveau]" first).
export async function chooseFile(program, name) {
  const entries = (await program.text(2, 4, 48)).trim().split(/\s+/);
  const index = entries.indexOf(name);
  if (index < 0) throw new Error(`no ${name} in the file list:` + await program.dump());
  await program.press(...Array(index).fill('ArrowRight'), 'Enter');
}

// From the logo to the first sentence proposed, sentence by sentence, on the base. For
// either browser's program.
export async function intoSentenceMode(program, name = 'LECON') {
  await program.press(...toDriveC);
  await chooseFile(program, name);
  await program.waitForText('Choix du mode de production :');
  await program.press('ArrowDown', 'Enter');
  await program.waitForText('PHRASES PAR PHRASES');
}

// From the logo to the editor with a text of one sentence of the base: sentence by
// sentence, one accepted, the text ended and taken to the editor.
export async function intoEditor(program, name = 'LECON') {
  await intoSentenceMode(program, name);
  await program.press('a', 's');
  await program.waitForText('Souhaitez-vous:');
  await program.press('Enter');
  await program.waitForText('MODIFICATION');
}
