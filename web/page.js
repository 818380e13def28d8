// @ts-check
// The page of the browser edition: draws the program's display memory as a grid of
// text, turns key events into the DOS console stream, loads the site's files for the
// program's drives and says when the program has ended. The program itself
// (program.js and program.wasm) calls the page through the object `page` below.
import { createGrid } from './grid.js';
import { createConsoleInput } from './console-input.js';
import { createKeyboard } from './keyboard.js';
import { fetchProgramFiles, writeProgramFiles } from './program-files.js';
import { createUserBases } from './user-bases.js';
import { createPrintout } from './printout.js';
import { setUpKeyBar } from './keybar.js';
import { registerServiceWorker } from './offline.js';

/** @typedef {import('./types').Program} Program */
/** @typedef {import('./types').ProgramConfig} ProgramConfig */
/** @typedef {import('./types').ProgramFactory} ProgramFactory */
/** @typedef {import('./types').PageCalls} PageCalls */

/** @param {string} id */
function element(id) { return /** @type {HTMLElement} */ (document.getElementById(id)); }

const displayElement = element('display');
const screenElement = element('screen');
const endedElement = element('ended');
const failedElement = element('failed');
const restartButton = element('restart');

const grid = createGrid(screenElement, displayElement);
const consoleInput = createConsoleInput();
const keyboard = createKeyboard(screenElement, consoleInput.type);
let running = false;
/** @type {Program | null} */
let program = null;  // once created
/** @type {string[] | null} */
let glyphs = null;  // code page 437 pictures, from the program's own table

function focusScreen() { if (!screenElement.hidden) screenElement.focus(); }

const printout = createPrintout(focusScreen);
const userBases = createUserBases(focusScreen);
setUpKeyBar(keyboard.sendKey);
registerServiceWorker();

/** @param {Program} program */
function glyphTable(program) {
  const table = [];
  for (let code = 0; code < 256; ++code) table.push(String.fromCodePoint(program._varilexe_glyph(code)));
  return table;
}

// --- the end and the start again ----------------------------------------------------

/** @param {() => void} wakeUp starts the program again */
function programEnded(wakeUp) {
  running = false;
  keyboard.attach(null);
  consoleInput.clear();
  screenElement.hidden = true;
  endedElement.hidden = false;
  restartButton.focus();
  restartButton.onclick = function () {
    restartButton.onclick = null;
    endedElement.hidden = true;
    screenElement.hidden = false;
    running = true;
    keyboard.attach(program);
    screenElement.focus();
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

const programFiles = fetchProgramFiles();

/** @type {PageCalls} */
const page = {
  show: function (memory, column, row, firstLine, lastLine) {
    if (glyphs !== null) grid.show(glyphs, memory, column, row, firstLine, lastLine);
  },
  takeConsoleByte: consoleInput.take,
  whenConsoleByte: consoleInput.whenByte,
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
      Promise.all([programFiles, userBases.loaded]).then(function ([files]) {
        writeProgramFiles(starting.FS, files);
        userBases.install(starting.FS);
        starting.removeRunDependency('site-files');
      }, failed);
    }],
    onRuntimeInitialized: function () {
      program = /** @type {Program} */ (config);
      glyphs = glyphTable(program);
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

screenElement.addEventListener('mousedown', function () { screenElement.focus(); });
// The bars under the grid change height as bases come and go: the grid follows its room.
new ResizeObserver(function () { grid.fit(); }).observe(displayElement);
window.addEventListener('resize', grid.fit);
document.fonts.load('16px "Varilexe Mono"').then(grid.fit, grid.fit);
grid.fit();
screenElement.focus();

// Hooks for tests and for anyone curious: the screen as text, a cell's attribute
// (1-based column and row) and whether the program waits for a key.
Object.assign(window, {
  varilexe: {
    screen: grid.rows,
    attribute: grid.attribute,
    waiting: consoleInput.waiting,
    running: function () { return running; },
    stats: grid.stats,
  },
});
