// @ts-check
// The page of the browser edition: starts the program (program.js and program.wasm)
// and hands it the page's calls (`page` below): display memory to the screen view,
// the keys from the keyboard, the site's files for its drives, the printer, the end
// and the start again. What the page adds around the screen (the question before
// leaving with a text, the live region) follows each drawing.
import { createScreenView } from './screen-view.js';
import { createConsoleInput } from './console-input.js';
import { createKeyboard } from './keyboard.js';
import { fetchLogo, fetchBases, writeLogo, writeBases } from './program-files.js';
import { createUserBases } from './user-bases.js';
import { createPrintout } from './printout.js';
import { createPupilName } from './pupil-name.js';
import { createHeldText } from './held-text.js';
import { setUpKeyBar } from './keybar.js';
import { registerServiceWorker } from './offline.js';
import { createLeaveGuard } from './leave-guard.js';
import { createAnnouncer } from './announcer.js';
import { createReadingAloud } from './reading-aloud.js';
import { keepFocusInPage } from './focus-cycle.js';
import { setUpScreenCopy } from './screen-copy.js';

/** @typedef {import('./types').Program} Program */
/** @typedef {import('./types').ProgramConfig} ProgramConfig */
/** @typedef {import('./types').ProgramFactory} ProgramFactory */
/** @typedef {import('./types').PageCalls} PageCalls */

/** @param {string} id */
function element(id) { return /** @type {HTMLElement} */ (document.getElementById(id)); }

const displayElement = element('display');
const screenElement = element('screen');
const keyField = /** @type {HTMLTextAreaElement} */ (element('keys'));
const endedElement = element('ended');
const failedElement = element('failed');
const restartButton = element('restart');

const view = createScreenView(screenElement, displayElement);
const consoleInput = createConsoleInput();
const keyboard = createKeyboard(keyField, consoleInput.type);
const leaveGuard = createLeaveGuard();
const announcer = createAnnouncer(element('announcements'));
let running = false;
/** @type {Program | null} */
let program = null;  // once created
/** @type {string[] | null} */
let glyphs = null;  // code page 437 pictures, from the program's own table

function focusScreen() { if (!screenElement.hidden) keyField.focus(); }

const pupilName = createPupilName();
const printout = createPrintout(focusScreen, pupilName.above);
const userBases = createUserBases(focusScreen);
const readingAloud = createReadingAloud(function () { return program; }, focusScreen);
const heldText = createHeldText({ printOnce: printout.printOnce, withName: pupilName.above, stopReading: readingAloud.stop, focusScreen: focusScreen });
setUpKeyBar(keyboard.sendKey, keyField, view.revealCursor);
keepFocusInPage(keyField);
const screenCopy = setUpScreenCopy(view.textLayer, view.textWindow, keyField);
// Ctrl+A on the screen, when the program has no use for it, selects its text.
document.addEventListener('keydown', function (event) {
  const selectAll = event.ctrlKey && !event.altKey && !event.shiftKey && event.key.toLowerCase() === 'a';
  if (!selectAll || event.defaultPrevented || document.activeElement !== keyField) return;
  event.preventDefault();
  screenCopy.selectAll();
});
registerServiceWorker();

/** @param {Program} program */
function glyphTable(program) {
  const table = [];
  for (let code = 0; code < 256; ++code) table.push(String.fromCodePoint(program._varilexe_glyph(code)));
  return table;
}

// --- what follows each drawing --------------------------------------------------------

// Where the program shows its English text, as it says: null while it shows none.
/** @param {Program} program @returns {import('./types').TextWindow | null} */
function textWindowOf(program) {
  const packed = program._varilexe_text_window() >>> 0;
  if (packed === 0) return null;
  return { left: packed >>> 24, top: (packed >> 16) & 0xFF, right: (packed >> 8) & 0xFF, bottom: packed & 0xFF };
}

/** @param {Program} program */
function afterDrawing(program) {
  const rows = view.rows();
  leaveGuard.update(running && program._varilexe_text_held() === 1);
  readingAloud.programShown();
  announcer.update(rows, program);
  heldText.update(program);
  if (document.documentElement.classList.contains('device-keyboard')) view.revealCursor();
}

// --- the end and the start again ----------------------------------------------------

/** @param {() => void} wakeUp starts the program again */
function programEnded(wakeUp) {
  running = false;
  keyboard.attach(null);
  leaveGuard.update(false);
  consoleInput.clear();
  view.hideCursor();
  screenElement.hidden = true;
  endedElement.hidden = false;
  restartButton.focus();
  restartButton.onclick = function () {
    restartButton.onclick = null;
    endedElement.hidden = true;
    screenElement.hidden = false;
    running = true;
    keyboard.attach(program);
    keyField.focus();
    wakeUp();
  };
}

function failed() {
  running = false;
  keyboard.attach(null);
  screenElement.hidden = true;
  endedElement.hidden = true;
  failedElement.hidden = false;
}

// --- start ----------------------------------------------------------------------------

const logo = fetchLogo();
const bases = fetchBases();
let basesWritten = false;
/** @type {(() => void)[]} */
const waitingForBases = [];

/** @param {Program} program */
async function writeBasesWhenFetched(program) {
  writeBases(program, await bases);
  basesWritten = true;
  for (const wakeUp of waitingForBases.splice(0)) wakeUp();
}

/** @type {PageCalls} */
const page = {
  show: function (memory, column, row, firstLine, lastLine) {
    if (glyphs === null || program === null) return;
    view.show(glyphs, memory, column, row, firstLine, lastLine, textWindowOf(program));
    afterDrawing(program);
  },
  takeConsoleByte: consoleInput.take,
  whenConsoleByte: consoleInput.whenByte,
  whenSiteFilesReady: function (wakeUp) {
    if (basesWritten) wakeUp();
    else waitingForBases.push(wakeUp);
  },
  programEnded: programEnded,
  printerReady: printout.ready,
  print: printout.print,
};

/** @param {ProgramFactory} createVarilexe */
function start(createVarilexe) {
  if (typeof WebAssembly !== 'object' || typeof createVarilexe !== 'function') return failed();
  /** @type {ProgramConfig} */
  const config = {
    page: page,
    preRun: [function () {
      const starting = /** @type {Program} */ (config);
      starting.addRunDependency('site-files');
      Promise.all([logo, userBases.loaded]).then(function ([logoBytes]) {
        writeLogo(starting.FS, logoBytes);
        userBases.install(starting.FS);
        starting.removeRunDependency('site-files');
      }, failed);
    }],
    onRuntimeInitialized: function () {
      program = /** @type {Program} */ (config);
      glyphs = glyphTable(program);
      // The program names C:'s bases: it can be asked once it has started.
      writeBasesWhenFetched(program).catch(failed);
      userBases.attach(program);
      keyboard.attach(program);
      running = true;
    },
    onAbort: failed,
    print: function () {},
    printErr: function () {},
  };
  createVarilexe(config).catch(failed);
}

// The program's module, by a name the type check does not follow: it is built apart.
const programModule = './program.js';
import(programModule).then(function (module) { start(module.default); }, failed);

// A click on the screen gives the keys back to the program, unless it selects text.
screenElement.addEventListener('mouseup', function () {
  if (String(window.getSelection()) === '') keyField.focus();
});
// The bars under the grid change height as bases come and go: the grid follows its room.
new ResizeObserver(function () { view.fit(); }).observe(displayElement);
window.addEventListener('resize', view.fit);
view.fit();
keyField.focus();

// Hooks for tests and for anyone curious: the screen as text, a cell's attribute
// (1-based column and row), whether the program waits for a key, how many console
// bytes it has read, where the cells are, the sentences that "Écouter" would read.
Object.assign(window, {
  varilexe: {
    screen: view.rows,
    attribute: view.attribute,
    waiting: consoleInput.waiting,
    bytesRead: function () { return program === null ? 0 : program._varilexe_console_bytes_read(); },
    running: function () { return running; },
    layout: view.layout,
    leaveAsks: leaveGuard.armed,
    text: readingAloud.text,
    stats: view.stats,
  },
});
