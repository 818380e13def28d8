// "Écouter": the text that the program shows, read aloud by the browser's speech engine
// (here a recorder in its place), sentence by sentence, with the sentence being read
// marked beside the screen; the editor's sentence as corrected; stopping; no voice; a
// failing engine; the teachers' page. Then, where speech-dispatcher gives Chromium a
// real voice, one sentence really spoken.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { useSite, toDriveC, chooseFile } from './support/site.mjs';
import { Varilexe, chromiumPath, fixTime } from './support/browser.mjs';
import { installSpeechRecorder, recorded, schoolVoices } from './support/speech-recorder.mjs';

const site = useSite();
const time = new Date('2026-03-02T09:15:00');
const britishVoice = 'English (Great Britain)', americanVoice = 'English (America)';

async function openProgram(recorder = {}, browser = site.browser) {
  const server = await site.serve();
  const page = await browser.newPage({ viewport: { width: 1024, height: 700 } });
  await fixTime(page, time);
  if (recorder !== null) await installSpeechRecorder(page, { voices: schoolVoices, ...recorder });
  const program = new Varilexe(page);
  program.server = server;
  await page.goto(server.url);
  await program.idle();
  return program;
}

// Sentence by sentence on LECON: two accepted and the third proposed.
async function threeSentencesShown(program) {
  await program.press(...toDriveC);
  await chooseFile(program, 'LECON');
  await program.waitForText('Choix du mode de production :');
  await program.press('ArrowDown', 'Enter');
  await program.waitForText('PHRASES PAR PHRASES');
  await program.press('a', 'a');
}

const textOf = (program) => program.page.evaluate(() => window.varilexe.text());
const words = (text) => text.replace(/\s+/g, ' ').trim();
// The text window (columns 2 to 41 of rows 3 to 22) as one line of words.
async function textWindowWords(program) {
  const rows = await program.screen();
  return words(rows.slice(2, 22).map((row) => [...row].slice(1, 41).join('')).join(' '));
}
const pressed = (program) => program.page.locator('#listen').getAttribute('aria-pressed');
const marked = (program) => program.page.locator('#speech-reading mark').allInnerTexts();
async function untilSpeaking(program, text) {
  await program.page.waitForFunction((t) => window.speechRecorder.speaking() === t, text, { polling: 10 });
}
async function untilSilent(program) {
  await program.page.waitForFunction(() => document.getElementById('listen').getAttribute('aria-pressed') === 'false' &&
                                     window.speechRecorder.silent(), null, { polling: 10 });
}

test('a text made sentence by sentence is read in order, each sentence marked beside an unchanged screen, keys still working', async () => {
  const program = await openProgram({ held: true });
  await threeSentencesShown(program);
  const sentences = await textOf(program);
  assert.equal(sentences.length, 3, 'two accepted and the proposal');
  assert.equal(sentences.join(' '), await textWindowWords(program), 'the words that the screen shows');
  for (const sentence of sentences) assert.match(sentence, /^[A-Z][a-z]/, 'with the capital of the screen');
  const screen = await program.screen();
  const room = () => program.page.evaluate(() => JSON.stringify(document.getElementById('display').getBoundingClientRect()));
  const roomBefore = await room();

  await program.page.getByRole('button', { name: 'Écouter' }).click();
  await untilSpeaking(program, sentences[0]);
  assert.equal(await pressed(program), 'true');
  assert.deepEqual(await marked(program), [sentences[0]]);
  assert.equal(await program.page.locator('#speech-reading').innerText(), `1 sur 3\u00a0: ${sentences[0]}`);
  assert.deepEqual(await program.screen(), screen, 'no cell of the screen changes');
  assert.equal(await room(), roomBefore, 'nor does the screen\'s room');
  // The keys are the program's again at once, and it goes on while the engine speaks.
  assert.equal(await program.page.evaluate(() => document.activeElement.id), 'keys');
  await program.press('r');
  assert.notDeepEqual(await program.screen(), screen, 'the proposal was refused');
  assert.equal((await recorded(program.page)).speaking, sentences[0]);

  for (const sentence of sentences) {
    await untilSpeaking(program, sentence);
    assert.deepEqual(await marked(program), [sentence]);
    await program.page.evaluate(() => window.speechRecorder.release());
  }
  await untilSilent(program);
  assert.deepEqual(await marked(program), []);
  const { spoken, cancels } = await recorded(program.page);
  assert.deepEqual(spoken, sentences.map((text) => ({ text, lang: 'en-GB', rate: 1, voice: britishVoice })),
                   'British English by default, the device\'s voice before the network\'s');
  assert.equal(cancels, 0);
  assert.deepEqual(program.errors, []);
});

test('"Lent" reads at 0.7 of the rate; the American voice chosen is kept after a reload and on the teachers\' page', async () => {
  const program = await openProgram();
  await threeSentencesShown(program);
  const sentences = await textOf(program);
  await program.page.getByRole('button', { name: 'Lent' }).click();
  assert.equal(await program.page.locator('#slow').getAttribute('aria-pressed'), 'true');
  await program.page.locator('#voice').selectOption('en-US');
  await program.page.getByRole('button', { name: 'Écouter' }).click();
  await untilSilent(program);
  assert.deepEqual((await recorded(program.page)).spoken,
                   sentences.map((text) => ({ text, lang: 'en-US', rate: 0.7, voice: americanVoice })));

  await program.page.reload();
  await program.idle();
  assert.equal(await program.page.locator('#voice').inputValue(), 'en-US');

  // The teachers' page, on the same site: each sample sentence read on a click, in that voice.
  const page = program.page;
  await page.goto(program.server.url + 'base.html');
  const samples = page.locator('#samples li');
  await samples.first().waitFor();
  const third = await samples.nth(2).evaluate((item) => item.firstChild.textContent);
  assert.match(third, /^[A-Z].* [a-z]/);
  await page.getByRole('button', { name: 'Écouter la phrase 3' }).click();
  await page.waitForFunction(() => window.speechRecorder.record.started.length === 1);
  assert.deepEqual((await recorded(program.page)).spoken, [{ text: third, lang: 'en-US', rate: 1, voice: americanVoice }]);
  assert.deepEqual(program.errors, []);
});

test('the editor reads the sentence under the cursor as corrected; leaving the editor stops the reading', async () => {
  const program = await openProgram({ held: true });
  await threeSentencesShown(program);
  await program.press('s');
  await program.waitForText('Souhaitez-vous:');
  const text = await textOf(program);
  assert.equal(text.length, 2, 'the end-of-text menu: the text without the last proposal');
  await program.press('Enter');
  await program.waitForText('MODIFICATION');
  await program.press('ArrowRight', 'x');  // a letter inserted in the first sentence
  const corrected = text[0][0] + 'x' + text[0].slice(1);
  assert.deepEqual(await textOf(program), [corrected]);
  assert.ok((await textWindowWords(program)).includes(corrected), await program.dump());

  await program.page.getByRole('button', { name: 'Écouter' }).click();
  await untilSpeaking(program, corrected);
  await program.press('Escape');  // the question whether to stop editing: the reading goes on
  await program.waitForText('(O/N)');
  assert.equal((await recorded(program.page)).speaking, corrected);
  await program.press('o');
  await program.waitForText('Souhaitez-vous:');
  await untilSilent(program);
  assert.deepEqual(await marked(program), []);
  assert.deepEqual(await textOf(program), [corrected, text[1]]);
  const { spoken, started, cancels } = await recorded(program.page);
  assert.deepEqual(spoken.map((utterance) => utterance.text), [corrected]);
  assert.deepEqual(started, [corrected]);
  assert.equal(cancels, 1);
  assert.deepEqual(program.errors, []);
});

test('a second press stops the reading, and so does a new text', async () => {
  const program = await openProgram({ held: true });
  await threeSentencesShown(program);
  await program.press('s');
  await program.waitForText('Souhaitez-vous:');
  const text = await textOf(program);
  const listen = program.page.getByRole('button', { name: 'Écouter' });
  await listen.click();
  await untilSpeaking(program, text[0]);
  await listen.click();
  await untilSilent(program);
  let record = await recorded(program.page);
  assert.deepEqual(record.started, [text[0]], 'the second sentence never starts');
  assert.equal(record.cancels, 1);
  assert.deepEqual(await marked(program), []);

  await listen.click();
  await untilSpeaking(program, text[0]);
  await program.press('ArrowUp', 'Enter');  // "Ecrire un nouveau texte"
  await program.waitForText('PHRASES PAR PHRASES');
  await untilSilent(program);
  record = await recorded(program.page);
  assert.deepEqual(record.started, [text[0], text[0]]);
  assert.equal(record.cancels, 2);
  assert.deepEqual(program.errors, []);
});

test('no English voice: the controls are disabled with a French line, until the browser lists one', async () => {
  const program = await openProgram({ voices: [{ name: 'Français', lang: 'fr-FR', localService: true }] });
  const line = program.page.locator('#speech-no-voice');
  await line.waitFor();
  assert.equal(await line.innerText(), 'Aucune voix anglaise\u00a0: installez-en une (voir l’aide)');
  assert.match(await line.getAttribute('title'), /^Lecture à voix haute impossible\u00a0: ce navigateur n’a aucune voix anglaise\./);
  assert.match(await line.getAttribute('title'), /speech-dispatcher et espeak-ng/);
  assert.equal(await program.page.locator('#listen').isDisabled(), true);
  for (const id of ['#slow', '#voice']) assert.equal(await program.page.locator(id).isVisible(), false, id);
  assert.match(await program.page.locator('.speech-help').textContent(), /speech-dispatcher et espeak-ng/);
  await threeSentencesShown(program);  // the program is not held up

  await program.page.evaluate((voices) => window.speechRecorder.setVoices(voices), schoolVoices);
  assert.equal(await program.page.locator('#listen').isDisabled(), false);
  assert.equal(await line.isVisible(), false);
  assert.equal(await program.page.locator('#voice').isVisible(), true);
  await program.page.getByRole('button', { name: 'Écouter' }).click();
  await untilSilent(program);
  assert.equal((await recorded(program.page)).spoken.length, 3);
  assert.deepEqual(program.errors, []);
});

test('a failing engine gives one French message and changes nothing else', async () => {
  const program = await openProgram({ failure: 'synthesis-failed' });
  await threeSentencesShown(program);
  const screen = await program.screen();
  const text = await textOf(program);
  const message = program.page.locator('#speech-message');
  for (let press = 0; press < 2; ++press) {
    await program.page.getByRole('button', { name: 'Écouter' }).click();
    await program.page.waitForFunction(() => document.getElementById('speech-message').textContent !== '');
    await untilSilent(program);
    assert.equal(await message.innerText(),
                 'La synthèse vocale du navigateur a échoué (synthesis-failed)\u00a0: la lecture à voix haute s’est arrêtée.');
  }
  assert.deepEqual((await recorded(program.page)).started, [text[0], text[0]], 'the reading stops at the first failure');
  assert.deepEqual(await program.screen(), screen);
  assert.deepEqual(await textOf(program), text);
  await program.press('a');
  assert.equal((await textOf(program)).length, 4);
  assert.deepEqual(program.errors, []);
});

test('the page with nothing to read says so and reads nothing', async () => {
  const program = await openProgram();
  assert.deepEqual(await textOf(program), []);
  await program.page.getByRole('button', { name: 'Écouter' }).click();
  assert.equal(await program.page.locator('#speech-message').innerText(), 'Il n’y a pas encore de texte anglais à écouter.');
  assert.deepEqual((await recorded(program.page)).spoken, []);
});

// Debian's speech-dispatcher, started by Chromium for a home of this test alone, speaking
// through ALSA's null device: the machine needs no sound card.
async function speechHome() {
  const home = await fs.mkdtemp(path.join(os.tmpdir(), 'varilexe-speech-'));
  const config = path.join(home, '.config', 'speech-dispatcher');
  await fs.mkdir(config, { recursive: true });
  await fs.writeFile(path.join(home, '.asoundrc'), 'pcm.!default { type null }\n');
  const system = await fs.readFile('/etc/speech-dispatcher/speechd.conf', 'utf8');
  await fs.writeFile(path.join(config, 'speechd.conf'), system + '\nAudioOutputMethod "alsa"\n');
  return home;
}

const speechDispatcher = '/usr/bin/speech-dispatcher';
test('with speech-dispatcher and espeak-ng, a sentence is really spoken: the page sees it start and end',
     { skip: !existsSync(speechDispatcher) && 'speech-dispatcher is not installed (tools/install-deps.sh --tests)' },
     async (t) => {
  const home = await speechHome();
  const runtime = path.join(home, 'run');
  await fs.mkdir(runtime, { mode: 0o700 });
  const browser = await chromium.launch({
    executablePath: chromiumPath, headless: true, args: ['--enable-speech-dispatcher', '--disable-gpu', '--no-first-run'],
    env: { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, '.config'), XDG_RUNTIME_DIR: runtime },
  });
  try {
    const program = await openProgram(null, browser);
    const voices = await program.page.evaluate(() => new Promise((resolve) => {
      const english = () => speechSynthesis.getVoices().filter((voice) => /^en/.test(voice.lang)).map((voice) => voice.name);
      if (english().length > 0) resolve(english());
      speechSynthesis.addEventListener('voiceschanged', () => { if (english().length > 0) resolve(english()); });
      setTimeout(() => resolve(english()), 10000);
    }));
    if (voices.length === 0) return t.skip('Chromium got no English voice from speech-dispatcher on this machine');
    await program.page.waitForFunction(() => !document.getElementById('listen').disabled);
    await program.press(...toDriveC);
    await chooseFile(program, 'LECON');
    await program.waitForText('Choix du mode de production :');
    await program.press('ArrowDown', 'Enter');
    await program.waitForText('PHRASES PAR PHRASES');
    // What the page shows of the reading: the sentence marked at its start, unmarked at its end.
    await program.page.evaluate(() => {
      window.seen = [];
      new MutationObserver(() => {
        const mark = document.querySelector('#speech-reading mark');
        window.seen.push(mark === null ? 'end' : 'start');
      }).observe(document.getElementById('speech-reading'), { childList: true });
    });
    await program.page.getByRole('button', { name: 'Écouter' }).click();
    await program.page.waitForFunction(() => window.seen.includes('end') && document.getElementById('listen').getAttribute('aria-pressed') === 'false',
                                       null, { timeout: 30000 });
    assert.deepEqual(await program.page.evaluate(() => window.seen), ['start', 'end']);
    assert.equal(await program.page.locator('#speech-message').innerText(), '');
    assert.deepEqual(program.errors, []);
  } finally {
    await browser.close();
    await fs.rm(home, { recursive: true, force: true });
  }
});
