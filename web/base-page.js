// @ts-check
// The teachers' page: a word-base source checked as it is typed by the word-base tool's
// own checks (base-tool.js, built from the same code as varilexe-base), its messages
// beside their lines, sentences from the program's own generator, and the compiled
// base to download or to open on drive D: of the program. A source with errors gives
// no base, nor does a base name that is not a DOS name. The draft is kept in the
// browser (localStorage) with the base's name and the name of the file it was opened
// from; where the browser keeps nothing, the page offers it to download. The messages
// name the file the teacher writes: the one opened, the example while it is unchanged,
// else the base's own text file (MABASE.txt).
import * as baseStorage from './base-storage.js';
import { createSampleReading } from './sample-reading.js';
import { saveFile } from './save-file.js';

/** @typedef {import('./types').BaseTool} BaseTool */
/** @typedef {import('./types').BaseToolFactory} BaseToolFactory */
/** @typedef {{ line: number, error: boolean, message: string }} Message */
/** @typedef {{ errors: number, groups: number, counts: string, text: string, messages: Message[] }} Report */

const DraftKey = 'varilexe-base-source';
const NameKey = 'varilexe-base-name';  // the base's name as typed
const FileKey = 'varilexe-base-file';  // the opened file's name, if any
const ExampleName = 'exemple-base.txt';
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
const nameMessage = element('name-message');
const downloadSource = /** @type {HTMLButtonElement} */ (element('download-source'));
const messageElement = element('page-message');
const sampleReading = createSampleReading(samplesElement, element('samples-speech'));

/** @type {BaseTool | null} */
let tool = null;
/** @type {string | null} */
let sourceName = null;  // the opened text's name, for the messages and the draft's download
/** @type {{ name: string, bytes: Uint8Array<ArrayBuffer> } | null} */
let base = null;  // of the last source without errors
let seed = 1;
/** @type {string | null} */
let exampleText = null;  // once fetched

// The name the base is written under, as the program's DOS file system writes it (up to
// eight characters, in upper case, and .VLX); null, with a message beside the field,
// when the name typed is no DOS name.
/** @param {BaseTool} tool */
function baseFileName(tool) {
  const typed = nameElement.value.trim().replace(/\.vlx$/i, '');
  const size = writeInput(tool, [typed])[0];
  const name = typed === '' ? '' : tool.UTF8ToString(tool._varilexe_base_dos_name(size));
  nameMessage.textContent = typed === ''
    ? 'Donnez un nom à la base.'
    : name === '' ? 'Le nom de la base doit être un nom DOS\u00a0: 1 à 8 lettres, chiffres ou signes ' +
                    '! # $ % & \' ( ) - @ ^ _ ` { } ~, sans espace, sans point ni barre oblique.' : '';
  const device = name === '' ? '' : deviceNameProblem(tool, size);
  if (device !== '') nameMessage.textContent = device;
  return name === '' || device !== '' ? null : name + '.VLX';
}

// Why the name in the tool's input (size bytes) may not be a base's, as the command
// tells it: DOS takes CON, NUL, LPT1... for its devices. Empty for any other name.
/** @param {BaseTool} tool @param {number} size */
function deviceNameProblem(tool, size) {
  const problem = tool.UTF8ToString(tool._varilexe_base_device_name(size));
  return problem === '' ? '' : problem + '.';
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
  const fileName = baseFileName(tool);
  const outputName = fileName || 'MABASE.VLX';
  const shownName = sourceName || outputName.replace(/\.VLX$/, '.txt');
  const sizes = writeInput(tool, [source, outputName, shownName]);
  /** @type {Report} */
  const report = JSON.parse(tool.UTF8ToString(tool._varilexe_base_compile(sizes[0], sizes[1], sizes[2])));
  const size = tool._varilexe_base_records_size();
  const records = tool._varilexe_base_records();
  const compiled = report.errors === 0 && size > 0 ? tool.HEAPU8.slice(records, records + size) : null;
  base = compiled !== null && fileName !== null ? { name: fileName, bytes: compiled } : null;
  showReport(source, report, outputName);
  showSamples(tool, compiled !== null);
  keepDraft(source);
}

// --- the draft ------------------------------------------------------------------------

/** @param {string} source */
function keepDraft(source) {
  try {
    localStorage.setItem(DraftKey, source);
    localStorage.setItem(NameKey, nameElement.value);
    if (sourceName === null) localStorage.removeItem(FileKey);
    else localStorage.setItem(FileKey, sourceName);
  } catch (error) {
    draftNotKept();
  }
}

// The draft's text, its base's name and file's name back in their places; null when
// there is none.
function readDraft() {
  try {
    const source = localStorage.getItem(DraftKey);
    if (source === null || source === '') return null;
    const name = localStorage.getItem(NameKey);
    if (name !== null) nameElement.value = name;
    sourceName = localStorage.getItem(FileKey);
    return source;
  } catch (error) {
    draftNotKept();
    return null;
  }
}

function draftNotKept() {
  if (!downloadSource.hidden) return;
  downloadSource.hidden = false;
  messageElement.textContent = 'Le navigateur ne garde pas le texte de la base (stockage refusé ou plein)\u00a0: ' +
                               'il sera perdu à la fermeture de la page. Téléchargez-le avec «\u00a0Télécharger le texte\u00a0» pour le garder.';
}

function downloadDraft() {
  const name = sourceName || (base !== null ? base.name : 'MABASE.VLX').replace(/\.VLX$/, '.txt');
  saveFile(new Blob([sourceElement.value], { type: 'text/plain;charset=utf-8' }), name);
}

/** @param {string} source @param {Report} report @param {string} outputName */
function showReport(source, report, outputName) {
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
    ? (nameMessage.textContent === '' ? outputName : 'La base') + '\u00a0: ' + report.groups + ' groupes, ' + report.counts
    : report.counts + '\u00a0: la base n’est pas faite tant qu’il reste des erreurs.';
  countsElement.className = 'counts ' + (report.errors === 0 ? 'good' : 'bad');
  messagesText.textContent = report.text;
  downloadButton.disabled = openOnD.disabled = base === null;
}

/** @param {BaseTool} tool @param {boolean} compiled */
function showSamples(tool, compiled) {
  sampleReading.stop();
  samplesElement.replaceChildren();
  moreSamples.disabled = !compiled;
  if (!compiled) {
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

/** @returns {Promise<string>} */
async function fetchExample() {
  if (exampleText === null) {
    const response = await fetch('exemple-base.txt');
    if (!response.ok) throw new Error(String(response.status));
    exampleText = await response.text();
  }
  return exampleText;
}

// The example in place of the text, once the user agrees when the text is another.
async function loadExample() {
  let example;
  try {
    example = await fetchExample();
  } catch (error) {
    messageElement.textContent = 'L’exemple n’a pas pu être chargé.';
    return;
  }
  const text = sourceElement.value;
  if (text.trim() !== '' && text !== example &&
      !window.confirm('Remplacer le texte de la base par l’exemple\u00a0? Le texte tapé sera perdu.'))
    return;
  sourceElement.value = example;
  sourceName = ExampleName;
  compile();
}

function downloadBase() {
  if (base !== null) saveFile(new Blob([base.bytes], { type: 'application/octet-stream' }), base.name);
}

const storageRefused = 'Le navigateur ne garde pas les bases (stockage refusé ou plein)\u00a0: ' +
                       'téléchargez la base, puis ouvrez-la dans le programme avec «\u00a0Ouvrir une base…\u00a0».';

// Kept where the program's page takes its bases from, in place of the base of the same
// DOS name once the user agrees, then the program.
async function openBaseOnD() {
  if (base === null) return;
  const kept = base;
  const db = await baseStorage.open();
  const stored = db !== null ? await baseStorage.all(db) : null;
  if (db === null || stored === null) {
    messageElement.textContent = storageRefused;
    return;
  }
  const holder = baseStorage.holderOf(stored, kept.name);
  const shown = kept.name.replace(/\.VLX$/, '');
  if (holder !== null && !window.confirm('Une base nommée «\u00a0' + shown + '\u00a0» (fichier «\u00a0' + holder.name +
                                         '\u00a0») est déjà sur le lecteur D. La remplacer par celle-ci\u00a0?'))
    return;
  /** @type {import('./base-storage.js').StoredBase} */
  const record = { name: kept.name, dosName: kept.name, order: holder !== null && holder.order ? holder.order : Date.now(), bytes: kept.bytes };
  if (holder !== null && holder.name !== kept.name && !(await baseStorage.remove(db, holder.name))) {
    messageElement.textContent = storageRefused;
    return;
  }
  if (!(await baseStorage.put(db, record))) {
    messageElement.textContent = storageRefused;
    return;
  }
  if ('BroadcastChannel' in window) new BroadcastChannel(baseStorage.channelName).postMessage(record);
  window.location.href = './';
}

/** @param {BaseToolFactory} createBaseTool */
function start(createBaseTool) {
  if (typeof WebAssembly !== 'object' || typeof createBaseTool !== 'function') return failed();
  createBaseTool({ print: function () {}, printErr: function () {} })
    .then(function (module) {
      tool = module;
      const draft = readDraft();
      if (draft !== null) {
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

sourceElement.addEventListener('input', function () {
  // The example typed over is the teacher's own text from now on.
  if (sourceName === ExampleName) sourceName = null;
  compileSoon();
});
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
  if (tool !== null) showSamples(tool, true);
});
downloadButton.addEventListener('click', downloadBase);
downloadSource.addEventListener('click', downloadDraft);
openOnD.addEventListener('click', openBaseOnD);

// The tool's module, by a name the type check does not follow: it is built apart.
const toolModule = './base-tool.js';
import(toolModule).then(function (module) { start(module.default); }, failed);
