// The page of the browser edition: draws the program's display memory as a grid of
// text, turns key events into the DOS console stream, loads the site's files for the
// program's drives and says when the program has ended. The program itself
// (program.js and program.wasm) calls the page through the object `page` below.
'use strict';

var varilexePage = (function () {
  const Columns = 80;
  const Rows = 25;
  const Cells = Columns * Rows;
  const ModifierShift = 1, ModifierAlt = 2, ModifierCtrl = 4, ModifierAltGraph = 8;

  const displayElement = document.getElementById('display');
  const screenElement = document.getElementById('screen');
  const endedElement = document.getElementById('ended');
  const failedElement = document.getElementById('failed');
  const restartButton = document.getElementById('restart');

  // --- the grid ---------------------------------------------------------------------

  const rowElements = [];
  const cellElements = [];
  for (let row = 0; row < Rows; ++row) {
    const rowElement = document.createElement('div');
    for (let column = 0; column < Columns; ++column) {
      const cell = document.createElement('span');
      cell.textContent = ' ';
      rowElement.appendChild(cell);
      cellElements.push(cell);
    }
    rowElements.push(rowElement);
    screenElement.appendChild(rowElement);
  }
  const cursorElement = document.createElement('div');
  cursorElement.className = 'cursor';
  cursorElement.hidden = true;
  screenElement.appendChild(cursorElement);

  // What the grid shows, to touch only the cells that change (-1: not drawn yet).
  const shownCharacters = new Int16Array(Cells).fill(-1);
  const shownAttributes = new Int16Array(Cells).fill(-1);
  const attributeClasses = [];
  for (let attribute = 0; attribute < 256; ++attribute)
    attributeClasses.push('f' + (attribute & 15) + ' b' + ((attribute >> 4) & 7));
  let glyphs = null;  // code page 437 pictures, from the program's own table

  const stats = { updates: 0, cellsTouched: 0, lastUpdateCells: 0, firstDrawnAt: null };

  function show(memory, column, row, firstLine, lastLine) {
    if (glyphs === null) glyphs = glyphTable();
    let touched = 0;
    for (let i = 0; i < Cells; ++i) {
      const character = memory[2 * i], attribute = memory[2 * i + 1];
      const characterChanged = character !== shownCharacters[i];
      const attributeChanged = attribute !== shownAttributes[i];
      if (!characterChanged && !attributeChanged) continue;
      const cell = cellElements[i];
      if (characterChanged) {
        cell.textContent = glyphs[character];
        shownCharacters[i] = character;
      }
      if (attributeChanged) {
        cell.className = attributeClasses[attribute];
        shownAttributes[i] = attribute;
      }
      ++touched;
    }
    showCursor(column, row, firstLine, lastLine);
    stats.updates += 1;
    stats.cellsTouched += touched;
    stats.lastUpdateCells = touched;
    if (stats.firstDrawnAt === null) noteFirstDrawing();
  }

  // The PC draws the cursor over scan lines firstLine to lastLine of an 8-line cell, in
  // the colour of the character under it; a first line beyond the cell hides it.
  function showCursor(column, row, firstLine, lastLine) {
    const visible = firstLine <= lastLine && firstLine < 8 && column >= 1 && column <= Columns && row >= 1 && row <= Rows;
    cursorElement.hidden = !visible;
    if (!visible) return;
    const style = cursorElement.style;
    style.setProperty('--column', column);
    style.setProperty('--row', row);
    style.setProperty('--first', firstLine);
    style.setProperty('--lines', Math.min(lastLine, 7) - firstLine + 1);
    const attribute = shownAttributes[(row - 1) * Columns + column - 1];
    cursorElement.className = 'cursor f' + (attribute & 15);
  }

  function noteFirstDrawing() {
    stats.firstDrawnAt = -1;
    document.fonts.ready.then(function () {
      requestAnimationFrame(function () { stats.firstDrawnAt = performance.now(); });
    });
  }

  // The largest whole number of pixels per row at which the grid fits the room the page
  // leaves it, above its bars.
  function fitGrid() {
    const probeSize = 100;
    screenElement.style.fontSize = probeSize + 'px';
    const box = screenElement.getBoundingClientRect();
    const room = displayElement.getBoundingClientRect();
    if (box.width === 0 || box.height === 0 || room.width === 0 || room.height === 0) return;
    const rowHeight = box.height / Rows;
    const scale = Math.min(room.width / box.width, room.height / box.height);
    const rowPixels = Math.max(1, Math.floor(rowHeight * scale));
    const fontSize = probeSize * rowPixels / rowHeight;
    screenElement.style.fontSize = fontSize + 'px';
    const fitted = screenElement.getBoundingClientRect();
    screenElement.style.setProperty('--cell-width', fitted.width / Columns + 'px');
    screenElement.style.setProperty('--cell-height', fitted.height / Rows + 'px');
  }

  // --- the console --------------------------------------------------------------------

  const consoleBytes = [];
  let wakeReader = null;  // set while the program waits for a console byte
  let running = false;
  let program = null;  // the module, once created

  function glyphTable() {
    const table = [];
    for (let code = 0; code < 256; ++code) table.push(String.fromCodePoint(program._varilexe_glyph(code)));
    return table;
  }

  function modifiersOf(event) {
    let modifiers = 0;
    if (event.shiftKey) modifiers |= ModifierShift;
    if (event.altKey) modifiers |= ModifierAlt;
    if (event.ctrlKey) modifiers |= ModifierCtrl;
    if (event.getModifierState && event.getModifierState('AltGraph')) modifiers |= ModifierAltGraph;
    return modifiers;
  }

  // Asked of the program's own key table. The program is suspended meanwhile, so the
  // names go through the buffer it keeps for them, not through its stack.
  function consoleBytesOf(key, code, modifiers) {
    const text = program._varilexe_key_text(), size = program._varilexe_key_text_size();
    program.stringToUTF8(key, text, size);
    program.stringToUTF8(code, text + size, size);
    return program._varilexe_console_bytes(modifiers);
  }

  // A key of the page's own (the key bar, the device's on-screen keyboard), by the names
  // of a key event; false when the program has no use for it.
  function sendKey(key, code, modifiers) {
    if (!running) return false;
    const packed = consoleBytesOf(key, code, modifiers);
    if (packed === 0) return false;
    typePacked(packed);
    return true;
  }

  function typePacked(packed) {
    const length = packed >> 16;
    if (length === 2) typeBytes([(packed >> 8) & 0xFF, packed & 0xFF]);
    else typeBytes([(packed >> 8) & 0xFF]);
  }

  function onKeyDown(event) {
    if (!running || event.isComposing || event.metaKey) return;
    // The page's own controls keep their keys.
    if (event.target !== screenElement && event.target.closest && event.target.closest('.bar, .keybar')) return;
    // Ctrl+C over selected text copies it, as the page's text is there to be copied.
    if (event.ctrlKey && !event.altKey && event.key.toLowerCase() === 'c' && String(window.getSelection()) !== '') return;
    const packed = consoleBytesOf(event.key, event.code, modifiersOf(event));
    if (packed === 0) return;
    event.preventDefault();
    typePacked(packed);
  }

  function typeBytes(bytes) {
    for (const byte of bytes) consoleBytes.push(byte);
    if (wakeReader !== null) {
      const wake = wakeReader;
      wakeReader = null;
      wake();
    }
  }

  // --- the end and the start again ----------------------------------------------------

  function programEnded(wakeUp) {
    running = false;
    consoleBytes.length = 0;
    screenElement.hidden = true;
    endedElement.hidden = false;
    restartButton.focus();
    restartButton.onclick = function () {
      restartButton.onclick = null;
      endedElement.hidden = true;
      screenElement.hidden = false;
      running = true;
      screenElement.focus();
      wakeUp();
    };
  }

  // --- the site's files -----------------------------------------------------------------

  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status);
    return new Uint8Array(await response.arrayBuffer());
  }

  // A base's name as bases/index.txt gives it: a plain file name, never a path.
  function isBaseName(name) {
    return name !== '' && name !== '.' && name !== '..' && !name.startsWith('.') && !/[\/\\\u0000-\u001f\u007f]/.test(name);
  }

  async function fetchBases() {
    let list = '';
    try {
      list = new TextDecoder().decode(await fetchBytes('bases/index.txt'));
    } catch (error) {
      return [];
    }
    const names = [...new Set(list.split(/\r?\n/).map(function (line) { return line.trim(); }).filter(isBaseName))];
    const results = await Promise.all(names.map(async function (name) {
      try {
        return { name: name, bytes: await fetchBytes('bases/' + encodeURIComponent(name)) };
      } catch (error) {
        return null;  // a base that cannot be fetched is left out
      }
    }));
    return results.filter(function (base) { return base !== null; });
  }

  async function fetchSiteFiles() {
    const logo = fetchBytes('varilogo').catch(function () { return null; });
    const bases = fetchBases();
    return { logo: await logo, bases: await bases };
  }

  function writeSiteFiles(fs, files) {
    fs.mkdir('/site');
    if (files.logo !== null) fs.writeFile('/site/varilogo', files.logo);
    fs.mkdir('/bases');
    for (const base of files.bases) {
      fs.writeFile('/bases/' + base.name, base.bytes);
      fs.chmod('/bases/' + base.name, 0o444);
    }
    fs.chmod('/bases', 0o555);
  }

  // --- start ----------------------------------------------------------------------------

  const siteFiles = fetchSiteFiles();

  function failed() {
    running = false;
    screenElement.hidden = true;
    endedElement.hidden = true;
    failedElement.hidden = false;
  }

  function start() {
    if (typeof WebAssembly !== 'object' || typeof createVarilexe !== 'function') return failed();
    const config = {
      page: page,
      locateFile: function (path) { return path; },
      preRun: [function () {
        config.addRunDependency('site-files');
        Promise.all([siteFiles, varilexeUserBases.loaded]).then(function ([files]) {
          writeSiteFiles(config.FS, files);
          varilexeUserBases.install(config.FS);
          config.removeRunDependency('site-files');
        }, failed);
      }],
      onRuntimeInitialized: function () { program = config; running = true; },
      onAbort: failed,
      print: function () {},
      printErr: function () {},
    };
    createVarilexe(config).catch(failed);
  }

  const page = {
    show: show,
    takeConsoleByte: function () { return consoleBytes.length > 0 ? consoleBytes.shift() : -1; },
    whenConsoleByte: function (wakeUp) {
      if (consoleBytes.length > 0) wakeUp();
      else wakeReader = wakeUp;
    },
    programEnded: programEnded,
    printerReady: function () { return varilexePrintout.ready(); },
    print: function (text) { varilexePrintout.print(text); },
  };

  document.addEventListener('keydown', onKeyDown);
  screenElement.addEventListener('mousedown', function () { screenElement.focus(); });
  // The bars under the grid change height as bases come and go: the grid follows its room.
  new ResizeObserver(function () { fitGrid(); }).observe(displayElement);
  window.addEventListener('resize', fitGrid);
  document.fonts.load('16px "Varilexe Mono"').then(fitGrid, fitGrid);
  fitGrid();
  screenElement.focus();

  // Hooks for tests and for anyone curious: the screen as text, a cell's attribute
  // (1-based column and row) and whether the program waits for a key.
  window.varilexe = {
    screen: function () { return rowElements.map(function (row) { return row.textContent; }); },
    attribute: function (column, row) { return shownAttributes[(row - 1) * Columns + (column - 1)]; },
    waiting: function () { return wakeReader !== null && consoleBytes.length === 0; },
    running: function () { return running; },
    stats: stats,
  };

  function focusScreen() { if (!screenElement.hidden) screenElement.focus(); }

  return { start: start, failed: failed, focusScreen: focusScreen, sendKey: sendKey };
})();
