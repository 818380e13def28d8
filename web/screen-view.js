// @ts-check
// Display memory on the page: a canvas exact to the device pixel, whose cells are whole
// device pixels wide and high at every device pixel ratio, under a layer of the same
// text, one line per row, for selecting, copying and assistive technology. Only the
// cells whose character or attribute changed are painted again. The cursor covers the
// scan lines the program sets and blinks from a timer, so that nothing runs between
// its changes (it stands still under reduced motion).
import { Columns, Rows, Cells } from './text-mode.js';
import { PcColours, foregroundOf, backgroundOf } from './palette.js';
import { createGlyphCache, Advance, CellShape, FontFamily } from './glyph-cache.js';

/** @typedef {import('./types').TextWindow} TextWindow */

const BlinkMilliseconds = 500;
const SmallestRowPixels = 8;  // CSS pixels: below this the grid scrolls in its room

/** A cell's width in device pixels for its height. @param {number} height */
const widthFor = (height) => Math.max(1, Math.round(height * CellShape));

// The smallest whole number of CSS pixels that is also a whole number of device
// pixels, so that the grid can be placed on device pixels.
/** @param {number} ratio */
function wholeStep(ratio) {
  for (let step = 1; step <= 20; ++step) if (Math.abs(step * ratio - Math.round(step * ratio)) < 1e-3) return step;
  return 1;
}

/** @param {TextWindow | null} window */
function windowKey(window) {
  return window === null ? '' : [window.left, window.top, window.right, window.bottom].join(',');
}

/**
 * @param {HTMLElement} screenElement the grid's element, which holds the canvas and text
 * @param {HTMLElement} roomElement what the page leaves the grid
 */
export function createScreenView(screenElement, roomElement) {
  const canvas = document.createElement('canvas');
  canvas.className = 'cells';
  canvas.setAttribute('aria-hidden', 'true');
  const textLayer = document.createElement('div');
  textLayer.className = 'text-layer';
  /** @type {HTMLElement[]} */
  const rowElements = [];
  for (let row = 0; row < Rows; ++row) {
    const rowElement = document.createElement('div');
    rowElement.textContent = ' '.repeat(Columns);
    rowElements.push(rowElement);
    textLayer.appendChild(rowElement);
  }
  const cursorElement = document.createElement('div');
  cursorElement.className = 'cursor';
  cursorElement.hidden = true;
  screenElement.append(canvas, textLayer, cursorElement);
  const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d', { alpha: false }));

  const memory = new Uint8Array(2 * Cells);  // what the grid shows
  let drawnOnce = false;
  /** @type {string[]} */
  let glyphs = [];
  /** @type {ReturnType<typeof createGlyphCache> | null} */
  let cache = null;
  const layout = { ratio: 1, cellWidth: 0, cellHeight: 0, left: 0, top: 0 };  // device pixels
  const cursor = { column: 0, row: 0, firstLine: 8, lastLine: 0 };
  /** @type {TextWindow | null} */
  let englishWindow = null;  // where the program shows its English text, if it does

  const stats = { updates: 0, cellsTouched: 0, lastUpdateCells: 0, firstDrawnAt: /** @type {number | null} */ (null) };

  /** @param {number} index */
  function paintCell(index) {
    if (cache === null || layout.cellWidth === 0) return;
    const x = (index % Columns) * layout.cellWidth, y = Math.floor(index / Columns) * layout.cellHeight;
    const attribute = memory[2 * index + 1];
    context.fillStyle = PcColours[backgroundOf(attribute)];
    context.fillRect(x, y, layout.cellWidth, layout.cellHeight);
    cache.draw(context, memory[2 * index], foregroundOf(attribute), x, y);
  }

  function paintAll() {
    for (let i = 0; i < Cells; ++i) paintCell(i);
  }

  /** @param {number} row 0-based */
  function rowText(row) {
    let text = '';
    for (let column = 0; column < Columns; ++column) text += glyphs[memory[2 * (row * Columns + column)]];
    return text;
  }

  // A row's text; the text window's English marked as such while the program shows it.
  /** @param {number} row 0-based */
  function writeRow(row) {
    const text = rowText(row);
    const element = rowElements[row];
    const window = englishWindow;
    if (window === null || row + 1 < window.top || row + 1 > window.bottom) {
      if (element.childElementCount === 0 && element.textContent === text) return;
      element.textContent = text;
      return;
    }
    const span = element.firstElementChild;
    if (span !== null && element.textContent === text && element.dataset.window === windowKey(window)) return;
    const characters = [...text];
    const englishPart = document.createElement('span');
    englishPart.lang = 'en';
    englishPart.textContent = characters.slice(window.left - 1, window.right).join('');
    element.replaceChildren(characters.slice(0, window.left - 1).join(''), englishPart,
                            characters.slice(window.right).join(''));
    element.dataset.window = windowKey(window);
  }

  /**
   * @param {string[]} pictures the picture of each code page 437 code
   * @param {Uint8Array} displayMemory a character and its attribute per cell
   * @param {number} column @param {number} row the cursor's, 1-based
   * @param {number} firstLine @param {number} lastLine the cursor's scan lines
   * @param {TextWindow | null} textWindow where the program shows its English text, if it does
   */
  function show(pictures, displayMemory, column, row, firstLine, lastLine, textWindow) {
    if (cache === null) {
      glyphs = pictures;
      cache = createGlyphCache(glyphs);
      if (layout.cellWidth > 0) cache.reset(layout.cellWidth, layout.cellHeight);
    }
    let touched = 0;
    const rowsChanged = new Set();
    for (let i = 0; i < Cells; ++i) {
      const character = displayMemory[2 * i], attribute = displayMemory[2 * i + 1];
      if (drawnOnce && character === memory[2 * i] && attribute === memory[2 * i + 1]) continue;
      memory[2 * i] = character;
      memory[2 * i + 1] = attribute;
      paintCell(i);
      rowsChanged.add(Math.floor(i / Columns));
      ++touched;
    }
    if (windowKey(textWindow) !== windowKey(englishWindow)) {
      for (const window of [englishWindow, textWindow])
        if (window !== null) for (let r = window.top - 1; r < window.bottom; ++r) rowsChanged.add(r);
      englishWindow = textWindow;
    }
    for (const r of rowsChanged) writeRow(r);
    drawnOnce = true;
    Object.assign(cursor, { column, row, firstLine, lastLine });
    placeCursor();
    stats.updates += 1;
    stats.cellsTouched += touched;
    stats.lastUpdateCells = touched;
    if (stats.firstDrawnAt === null) noteFirstDrawing();
  }

  // --- the cursor -----------------------------------------------------------------------

  /** @type {ReturnType<typeof setInterval> | undefined} */
  let blinking;
  const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
  reducedMotion.addEventListener('change', function () { placeCursor(); });

  // The PC draws the cursor over scan lines firstLine to lastLine of an 8-line cell, in
  // the colour of the character under it; a first line beyond the cell hides it.
  function placeCursor() {
    const { column, row, firstLine, lastLine } = cursor;
    const visible = firstLine <= lastLine && firstLine < 8 && column >= 1 && column <= Columns && row >= 1 && row <= Rows;
    cursorElement.hidden = !visible;
    clearInterval(blinking);
    blinking = undefined;
    if (!visible || layout.cellWidth === 0) return;
    const { ratio, cellWidth, cellHeight } = layout;
    const top = Math.round(firstLine * cellHeight / 8), bottom = Math.round((Math.min(lastLine, 7) + 1) * cellHeight / 8);
    const style = cursorElement.style;
    style.left = (column - 1) * cellWidth / ratio + 'px';
    style.top = ((row - 1) * cellHeight + top) / ratio + 'px';
    style.width = cellWidth / ratio + 'px';
    style.height = (bottom - top) / ratio + 'px';
    style.background = PcColours[foregroundOf(memory[2 * ((row - 1) * Columns + column - 1) + 1])];
    style.opacity = '1';
    // The cursor is a layer of its own (will-change): its blink repaints nothing. It
    // stands still for those who ask for less motion.
    if (reducedMotion.matches) return;
    blinking = setInterval(function () {
      style.opacity = style.opacity === '0' ? '1' : '0';
    }, BlinkMilliseconds);
  }

  function noteFirstDrawing() {
    stats.firstDrawnAt = -1;
    document.fonts.ready.then(function () {
      requestAnimationFrame(function () { stats.firstDrawnAt = performance.now(); });
    });
  }

  // --- the size ---------------------------------------------------------------------------

  // The largest rows of whole device pixels at which all 80 columns and 25 rows fit a
  // room of device pixels; never smaller than a readable size, where the room scrolls.
  /** @param {number} ratio @param {number} roomWidth @param {number} roomHeight */
  function cellHeightFor(ratio, roomWidth, roomHeight) {
    const smallest = Math.ceil(SmallestRowPixels * ratio);
    let cellHeight = Math.max(smallest, Math.floor(roomHeight / Rows));
    while (cellHeight > smallest && Columns * widthFor(cellHeight) > roomWidth) --cellHeight;
    return cellHeight;
  }

  // The rows before the browser's zoom: a zoom leaves the window's device pixels as they
  // are and raises the ratio (a move to another screen changes both).
  /** @type {{ ratio: number, windowWidth: number, windowHeight: number, cellHeight: number } | null} */
  let unzoomed = null;

  // The grid at its largest in its room, placed on device pixels. Zoomed in, it is never
  // smaller than before the zoom and grows with it as far as the whole window allows; the
  // bars under it then scroll with the page.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const windowWidth = Math.round(window.innerWidth * ratio), windowHeight = Math.round(window.innerHeight * ratio);
    const sameWindow = (/** @type {number} */ a, /** @type {number} */ b) => Math.abs(a - b) <= 2 * ratio + 1;
    const zoomedIn = unzoomed !== null && ratio > unzoomed.ratio + 1e-3 && sameWindow(windowWidth, unzoomed.windowWidth) &&
                     sameWindow(windowHeight, unzoomed.windowHeight);
    if (!zoomedIn) roomElement.style.minHeight = '';
    const room = roomElement.getBoundingClientRect();
    if (room.width === 0 || room.height === 0) return;
    const roomWidth = Math.floor(room.width * ratio), roomHeight = Math.floor(room.height * ratio);
    let cellHeight = cellHeightFor(ratio, roomWidth, roomHeight);
    if (zoomedIn && unzoomed !== null) {
      const grown = Math.round(unzoomed.cellHeight * ratio / unzoomed.ratio);
      const windowLimit = Math.max(unzoomed.cellHeight, cellHeightFor(ratio, windowWidth, windowHeight));
      cellHeight = Math.max(cellHeight, Math.min(grown, windowLimit));
      roomElement.style.minHeight = Rows * cellHeight / ratio + 'px';
    } else {
      unzoomed = { ratio, windowWidth, windowHeight, cellHeight };
    }
    place(ratio, roomWidth, roomHeight, cellHeight);
  }

  /** @param {number} ratio @param {number} roomWidth @param {number} roomHeight @param {number} cellHeight */
  function place(ratio, roomWidth, roomHeight, cellHeight) {
    const cellWidth = widthFor(cellHeight);
    const width = Columns * cellWidth, height = Rows * cellHeight;
    const step = wholeStep(ratio);
    /** @param {number} spare device pixels */
    const offset = (spare) => Math.max(0, Math.floor(spare / ratio / 2 / step) * step);
    const left = offset(roomWidth - width), top = offset(roomHeight - height);

    const style = screenElement.style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width / ratio + 'px';
    style.height = height / ratio + 'px';
    style.setProperty('--row-height', cellHeight / ratio + 'px');
    style.setProperty('--font-size', cellWidth / ratio / Advance + 'px');
    const changed = cellWidth !== layout.cellWidth || cellHeight !== layout.cellHeight || ratio !== layout.ratio;
    Object.assign(layout, { ratio, cellWidth, cellHeight, left: Math.round(left * ratio), top: Math.round(top * ratio) });
    if (!changed) return;
    canvas.width = width;
    canvas.height = height;
    // A size in CSS pixels such as 2960 / 3 is not exact in the browser's layout, which
    // would resample the canvas: it is laid out at its device size and scaled down.
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    canvas.style.transform = 'scale(' + 1 / ratio + ')';
    if (cache !== null) cache.reset(cellWidth, cellHeight);
    if (drawnOnce) paintAll();
    placeCursor();
  }

  // Once the font is there, the letters are drawn again with it.
  function fontLoaded() {
    if (cache === null || layout.cellWidth === 0) return;
    cache.reset(layout.cellWidth, layout.cellHeight);
    if (drawnOnce) paintAll();
  }

  /** The device pixel ratio changes with the browser's zoom and between screens. */
  function watchRatio() {
    const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', function () { fit(); watchRatio(); }, { once: true });
  }
  watchRatio();
  document.fonts.load('16px ' + FontFamily).then(fontLoaded, function () {});

  return {
    show,
    fit,
    stats,
    textLayer,
    /** Where the program shows its English text, if it does. */
    textWindow: function () { return englishWindow; },
    /** The 25 rows as strings, read from the page's text. */
    rows: function () { return rowElements.map(function (row) { return row.textContent || ''; }); },
    /** @param {number} column @param {number} row 1-based */
    attribute: function (column, row) {
      return drawnOnce ? memory[2 * ((row - 1) * Columns + (column - 1)) + 1] : -1;
    },
    /** Where the cells are on the screen, in device pixels. */
    layout: function () {
      const box = canvas.getBoundingClientRect();
      return { ...layout, left: Math.round(box.left * layout.ratio), top: Math.round(box.top * layout.ratio) };
    },
    /** Scrolls the grid's room so that the cursor's row is in view, if it is shown. */
    revealCursor: function () {
      if (!cursorElement.hidden) cursorElement.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    },
    /** Stops the cursor (the program has ended). */
    hideCursor: function () { cursor.firstLine = 8; placeCursor(); },
  };
}
