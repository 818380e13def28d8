// @ts-check
// Display memory drawn as a grid of text: a row of spans per screen row, only the
// cells whose character or attribute changed touched, the cursor over the scan lines
// the program sets. The grid is scaled to the largest whole number of pixels per row at
// which it fits its room.
import { Columns, Rows, Cells } from './text-mode.js';

/**
 * @param {HTMLElement} screenElement the grid's element
 * @param {HTMLElement} roomElement what the page leaves the grid
 */
export function createGrid(screenElement, roomElement) {
  /** @type {HTMLElement[]} */
  const rowElements = [];
  /** @type {HTMLElement[]} */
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
  /** @type {string[]} */
  const attributeClasses = [];
  for (let attribute = 0; attribute < 256; ++attribute)
    attributeClasses.push('f' + (attribute & 15) + ' b' + ((attribute >> 4) & 7));

  const stats = { updates: 0, cellsTouched: 0, lastUpdateCells: 0, firstDrawnAt: /** @type {number | null} */ (null) };

  /**
   * @param {string[]} glyphs the picture of each code page 437 code
   * @param {Uint8Array} memory display memory, a character and its attribute per cell
   * @param {number} column @param {number} row the cursor's, 1-based
   * @param {number} firstLine @param {number} lastLine the cursor's scan lines
   */
  function show(glyphs, memory, column, row, firstLine, lastLine) {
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
  /** @param {number} column @param {number} row @param {number} firstLine @param {number} lastLine */
  function showCursor(column, row, firstLine, lastLine) {
    const visible = firstLine <= lastLine && firstLine < 8 && column >= 1 && column <= Columns && row >= 1 && row <= Rows;
    cursorElement.hidden = !visible;
    if (!visible) return;
    const style = cursorElement.style;
    style.setProperty('--column', String(column));
    style.setProperty('--row', String(row));
    style.setProperty('--first', String(firstLine));
    style.setProperty('--lines', String(Math.min(lastLine, 7) - firstLine + 1));
    const attribute = shownAttributes[(row - 1) * Columns + column - 1];
    cursorElement.className = 'cursor f' + (attribute & 15);
  }

  function noteFirstDrawing() {
    stats.firstDrawnAt = -1;
    document.fonts.ready.then(function () {
      requestAnimationFrame(function () { stats.firstDrawnAt = performance.now(); });
    });
  }

  // The largest whole number of pixels per row at which the grid fits its room.
  function fit() {
    const probeSize = 100;
    screenElement.style.fontSize = probeSize + 'px';
    const box = screenElement.getBoundingClientRect();
    const room = roomElement.getBoundingClientRect();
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

  return {
    show,
    fit,
    stats,
    /** The 25 rows as strings, read from the page's text. */
    rows: function () { return rowElements.map(function (row) { return row.textContent || ''; }); },
    /** @param {number} column @param {number} row 1-based */
    attribute: function (column, row) { return shownAttributes[(row - 1) * Columns + (column - 1)]; },
  };
}
