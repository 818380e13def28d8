// @ts-check
// The teachers' page: a word-base source checked as it is typed by the word-base tool's
// own checks (base-tool.js, built from the same code as varilexe-base), its messages
// beside their lines, sentences from the program's own generator, and the compiled
// base to download or to open on drive D: of the program. A source with errors gives
// no base.
import * as baseStorage from './base-storage.js';
import { createSampleReading } from './sample-reading.js';

/** @typedef {import('./types').BaseTool} BaseTool */
/** @typedef {import('./types').BaseToolFactory} BaseToolFactory */
/** @typedef {{ line: number, error: boolean, message: string }} Message */
/** @typedef {{ errors: number, groups: number, counts: string, text: string, messages: Message[] }} Report */

const DraftKey = 'varilexe-base-source';
const SampleCount = 8;

/** @param {string} id */
function element(id) { return /** @type {HTMLElement} */ (document.getElementById(id)); }

const sourceElement = /** @type {HTMLTextAreaElement} */ (element('source'));
const notesElement = element('notes');
const nameElement = /** @type {HTMLInputElement} */ (element('base-name'));
const countsElement = element('counts');
const messagesText = element('messages-text');
const samplesElement = element('samples');
const samplesNote = element('samples-note');
const moreSamples = /** @type {HTMLButtonElement} */ (element('more-samples'));
const downloadButton = /** @type {HTMLButtonElement} */ (element('download-base'));
const openOnD = /** @type {HTMLButtonElement} */ (element('open-on-d'));
const sourceFile = /** @type {HTMLInputElement} */ (element('source-file'));
const messageElement = element('page-message');
const sampleReading = createSampleReading(samplesElement, element('samples-speech'));

/** @type {BaseTool | null} */
let tool = null;
/** @type {string | null} */
let sourceName = null;  // the opened text's name, for the messages
/** @type {{ name: string, bytes: Uint8Array<ArrayBuffer> } | null} */
let base = null;  // of the last source without errors
let seed = 1;

// The name the base is written under: eight characters at most, and .VLX.
function baseFileName() {
  const name = nameElement.value.trim().toUpperCase().replace(/\.VLX$/, '') || 'MABASE';
  return name + '.VLX';
}

// The text in UTF-8, where a lone half of a UTF-16 pair (a text box may hold one, UTF-8
// may not) is written as its own three bytes, so that the tool tells it for what it is,
// as the command does for such bytes in a file.
/** @param {string} text */
function utf8Of(text) {
  const encoder = new TextEncoder();
  /** @type {Uint8Array[]} */
  const pieces = [];
  let start = 0;
  for (const lone of text.matchAll(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g)) {
    const at = lone.index || 0;
    const half = text.charCodeAt(at);
    pieces.push(encoder.encode(text.slice(start, at)), new Uint8Array([0xe0 | (half >> 12), 0x80 | ((half >> 6) & 0x3f), 0x80 | (half & 0x3f)]));
    start = at + 1;
  }
  pieces.push(encoder.encode(text.slice(start)));
  const bytes = new Uint8Array(pieces.reduce(function (size, piece) { return size + piece.length; }, 0));
  let place = 0;
  for (const piece of pieces) {
    bytes.set(piece, place);
    place += piece.length;
  }
  return bytes;
}

/** @param {BaseTool} tool @param {string[]} texts @returns {number[]} their sizes in UTF-8 */
function writeInput(tool, texts) {
  const encoded = texts.map(utf8Of);
  const total = encoded.reduce(function (size, bytes) { return size + bytes.length; }, 0);
  let place = tool._varilexe_base_input(total + 1);
  for (const bytes of encoded) {
    tool.HEAPU8.set(bytes, place);  // read after the call above, which may grow the memory
    place += bytes.length;
  }
  return encoded.map(function (bytes) { return bytes.length; });
}

// A file's text: its UTF-8, or else its Latin-1 as Windows writes it, which the command
// reads with --latin1 and the page reads by itself, saying so.
/** @param {Uint8Array} bytes */
function textOfFile(bytes) {
  try {
    const text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    messageElement.textContent = '';
    return text;
  } catch (error) {
    messageElement.textContent = 'Ce fichier n’est pas en UTF-8\u00a0: il est lu en Latin-1 (Windows), comme le fait ' +
                                 '«\u00a0varilexe-base compile --latin1\u00a0». Enregistrez-le en UTF-8 pour qu’il se lise partout.';
    return new TextDecoder('windows-1252').decode(bytes);
  }
}

function compile() {
  if (tool === null) return;
  const source = sourceElement.value;
  const shownName = sourceName || baseFileName().replace(/\.VLX$/, '.txt');
  const sizes = writeInput(tool, [source, baseFileName(), shownName]);
  /** @type {Report} */
  const report = JSON.parse(tool.UTF8ToString(tool._varilexe_base_compile(sizes[0], sizes[1], sizes[2])));
  const size = tool._varilexe_base_records_size();
  const records = tool._varilexe_base_records();
  base = report.errors === 0 && size > 0 ? { name: baseFileName(), bytes: tool.HEAPU8.slice(records, records + size) } : null;
  showReport(source, report);
  showSamples(tool);
  try { localStorage.setItem(DraftKey, source); } catch (error) { /* the draft is not kept */ }
}

/** @param {string} source @param {Report} report */
function showReport(source, report) {
  const lineCount = source.split('\n').length;
  /** @type {Message[][]} */
  const notes = Array.from({ length: lineCount }, function () { return []; });
  for (const message of report.messages)
    if (message.line >= 1 && message.line <= lineCount) notes[message.line - 1].push(message);
  notesElement.replaceChildren(...notes.map(function (messages) {
    const line = document.createElement('div');
    if (messages.length > 0) {
      line.className = messages.some(function (m) { return m.error; }) ? 'error' : 'warning';
      line.textContent = messages.map(function (m) { return (m.error ? 'erreur : ' : 'attention : ') + m.message; }).join(' · ');
      line.title = line.textContent;
    }
    return line;
  }));
  notesElement.scrollTop = sourceElement.scrollTop;
  countsElement.textContent = report.errors === 0
    ? baseFileName() + '\u00a0: ' + report.groups + ' groupes, ' + report.counts
    : report.counts + '\u00a0: la base n’est pas faite tant qu’il reste des erreurs.';
  countsElement.className = 'counts ' + (report.errors === 0 ? 'good' : 'bad');
  messagesText.textContent = report.text;
  downloadButton.disabled = openOnD.disabled = base === null;
}

/** @param {BaseTool} tool */
function showSamples(tool) {
  sampleReading.stop();
  samplesElement.replaceChildren();
  moreSamples.disabled = base === null;
  if (base === null) {
    samplesNote.textContent = 'Les phrases viennent quand la base n’a plus d’erreur.';
    return;
  }
  /** @type {string[] | null} */
  const sentences = JSON.parse(tool.UTF8ToString(tool._varilexe_base_samples(SampleCount, seed)));
  if (sentences === null) {
    samplesNote.textContent = 'Le programme refuserait cette base comme incomplète : chaque catégorie doit avoir au moins un groupe de mots.';
    moreSamples.disabled = true;
    return;
  }
  samplesNote.textContent = '';
  for (const sentence of sentences) {
    const item = document.createElement('li');
    item.textContent = sentence;
    sampleReading.add(item, sentence);
    samplesElement.appendChild(item);
  }
}

/** @type {ReturnType<typeof setTimeout> | undefined} */
let pending;
function compileSoon() {
  // Until the new text is checked, the base of the old one is no longer offered.
  base = null;
  downloadButton.disabled = openOnD.disabled = true;
  clearTimeout(pending);
  pending = setTimeout(compile, 150);
}

async function loadExample() {
  try {
    const response = await fetch('exemple-base.txt');
    if (!response.ok) throw new Error(String(response.status));
    sourceElement.value = await response.text();
    sourceName = 'exemple-base.txt';
    compile();
  } catch (error) {
    messageElement.textContent = 'L’exemple n’a pas pu être chargé.';
  }
}

function downloadBase() {
  if (base === null) return;
  const url = URL.createObjectURL(new Blob([base.bytes], { type: 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = base.name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
}

// Kept where the program's page takes its bases from, then the program.
async function openBaseOnD() {
  if (base === null) return;
  const kept = base;
  const db = await baseStorage.open();
  if (db === null || !(await baseStorage.put(db, kept.name, kept.bytes))) {
    messageElement.textContent = 'Le navigateur ne garde pas les bases (stockage refusé ou plein)\u00a0: ' +
                                 'téléchargez la base, puis ouvrez-la dans le programme avec «\u00a0Ouvrir une base…\u00a0».';
    return;
  }
  if ('BroadcastChannel' in window) new BroadcastChannel(baseStorage.channelName).postMessage(kept);
  window.location.href = './';
}

/** @param {BaseToolFactory} createBaseTool */
function start(createBaseTool) {
  if (typeof WebAssembly !== 'object' || typeof createBaseTool !== 'function') return failed();
  createBaseTool({ print: function () {}, printErr: function () {} })
    .then(function (module) {
      tool = module;
      let draft = null;
      try { draft = localStorage.getItem(DraftKey); } catch (error) { /* no draft */ }
      if (draft !== null && draft !== '') {
        sourceElement.value = draft;
        compile();
      } else {
        loadExample();
      }
    }, failed);
}

function failed() {
  messageElement.textContent = 'L’outil des bases n’a pas pu être chargé\u00a0: ce navigateur n’exécute pas WebAssembly, ou un fichier du site manque.';
}

sourceElement.addEventListener('input', compileSoon);
sourceElement.addEventListener('scroll', function () { notesElement.scrollTop = sourceElement.scrollTop; });
nameElement.addEventListener('input', compileSoon);
element('load-example').addEventListener('click', loadExample);
element('open-source').addEventListener('click', function () { sourceFile.click(); });
sourceFile.addEventListener('change', async function () {
  const file = sourceFile.files && sourceFile.files[0];
  sourceFile.value = '';
  if (!file) return;
  sourceElement.value = textOfFile(new Uint8Array(await file.arrayBuffer()));
  sourceName = file.name;
  compile();
});
moreSamples.addEventListener('click', function () {
  seed = (seed * 7919 + Date.now()) % 32768;
  if (tool !== null) showSamples(tool);
});
downloadButton.addEventListener('click', downloadBase);
openOnD.addEventListener('click', openBaseOnD);

// The tool's module, by a name the type check does not follow: it is built apart.
const toolModule = './base-tool.js';
import(toolModule).then(function (module) { start(module.default); }, failed);
