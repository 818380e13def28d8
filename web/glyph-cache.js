// @ts-check
// The pictures of the cells, drawn once for each character and colour in use into a
// canvas of their own and copied from there: code page 437's line and block
// characters drawn by the page (cell-pictures.js), every other character from the font.
// The shades are a pattern of the whole screen, filled into their cells.
import { drawCellPicture, isDrawnByPage, isShade, shadeLit, ShadeTile } from './cell-pictures.js';
import { PcColours } from './palette.js';

const SlotsPerRow = 64;
// DejaVu Sans Mono, as the page's font declares it: the advance and the line's ascent
// and descent, in ems.
export const Advance = 0.602;
const Ascent = 0.938, Descent = 0.25;
export const FontFamily = '"Varilexe Mono"';
// A cell's width for its height, as the font's advance for its line.
export const CellShape = Advance / (Ascent + Descent);

/** @param {string[]} glyphs the Unicode picture of each code page 437 code */
export function createGlyphCache(glyphs) {
  let canvas = document.createElement('canvas');
  let context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  let width = 0, height = 0, fontPixels = 0, baseline = 0;
  /** @type {Map<number, number>} */
  const slots = new Map();  // code * 16 + colour -> slot
  /** @type {Map<number, CanvasPattern | null>} */
  const shades = new Map();  // code * 16 + colour -> its pattern

  /** Forgets every picture: for new cell sizes, or once the font has loaded.
   *  @param {number} cellWidth @param {number} cellHeight device pixels */
  function reset(cellWidth, cellHeight) {
    width = cellWidth;
    height = cellHeight;
    fontPixels = Math.min(height / (Ascent + Descent), width / Advance);
    baseline = (height - fontPixels * (Ascent + Descent)) / 2 + fontPixels * Ascent;
    slots.clear();
    canvas = document.createElement('canvas');
    canvas.width = SlotsPerRow * width;
    canvas.height = 4 * height;
    context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  }

  /** @param {number} slot */
  function place(slot) { return { x: (slot % SlotsPerRow) * width, y: Math.floor(slot / SlotsPerRow) * height }; }

  /** @param {number} slot */
  function makeRoom(slot) {
    const rowsNeeded = Math.floor(slot / SlotsPerRow) + 1;
    if (rowsNeeded * height <= canvas.height) return;
    const larger = document.createElement('canvas');
    larger.width = canvas.width;
    larger.height = 2 * canvas.height;
    const largerContext = /** @type {CanvasRenderingContext2D} */ (larger.getContext('2d'));
    largerContext.drawImage(canvas, 0, 0);
    canvas = larger;
    context = largerContext;
  }

  /** @param {number} code @param {number} colour @param {number} slot */
  function drawPicture(code, colour, slot) {
    makeRoom(slot);
    const { x, y } = place(slot);
    context.fillStyle = PcColours[colour];
    if (isDrawnByPage(code)) {
      drawCellPicture(context, code, x, y, width, height);
      return;
    }
    context.save();
    context.beginPath();
    context.rect(x, y, width, height);
    context.clip();
    context.font = fontPixels + 'px ' + FontFamily;
    context.textBaseline = 'alphabetic';
    context.textAlign = 'center';
    context.fillText(glyphs[code], x + width / 2, y + baseline);
    context.restore();
  }

  /**
   * Copies the picture of a character in a colour into the cell at x, y of target.
   * @param {CanvasRenderingContext2D} target @param {number} code @param {number} colour
   * @param {number} x @param {number} y device pixels
   */
  function draw(target, code, colour, x, y) {
    if (code === 0 || code === 0x20 || code === 0xFF) return;  // blank
    const key = code * 16 + colour;
    if (isShade(code)) {
      fillShade(target, code, colour, key, x, y);
      return;
    }
    let slot = slots.get(key);
    if (slot === undefined) {
      slot = slots.size;
      slots.set(key, slot);
      drawPicture(code, colour, slot);
    }
    const from = place(slot);
    target.drawImage(canvas, from.x, from.y, width, height, x, y, width, height);
  }

  // The pattern lies on the target's own pixels: a shaded cell takes its part of it.
  /** @param {CanvasRenderingContext2D} target @param {number} code @param {number} colour
   *  @param {number} key @param {number} x @param {number} y */
  function fillShade(target, code, colour, key, x, y) {
    let pattern = shades.get(key);
    if (pattern === undefined) {
      const tile = document.createElement('canvas');
      tile.width = ShadeTile.width;
      tile.height = ShadeTile.height;
      const tileContext = /** @type {CanvasRenderingContext2D} */ (tile.getContext('2d'));
      tileContext.fillStyle = PcColours[colour];
      for (let row = 0; row < tile.height; ++row)
        for (let column = 0; column < tile.width; ++column)
          if (shadeLit(code, column, row)) tileContext.fillRect(column, row, 1, 1);
      pattern = target.createPattern(tile, 'repeat');
      shades.set(key, pattern);
    }
    if (pattern === null) return;
    target.fillStyle = pattern;
    target.fillRect(x, y, width, height);
  }

  return { reset, draw };
}
