// @ts-check
// The line and block characters of code page 437, drawn by the page so that they fill
// their cells to the device pixel and join their neighbours: a font's own glyphs
// overflow or fall short of the cell at most sizes, and leave seams and ticks.
//
// A line character is four arms from the cell's centre (up, down, left, right), each
// none, single or double. Single lines run along the centre; double lines one step
// either side of it. Where arms meet, each line stops on the line across it, or runs to
// the far line of a double corner, so that double frames have a clean outer and inner
// edge.

/** @typedef {[number, number, number, number]} Arms up, down, left, right: 0, 1 or 2 lines */

/** @type {Map<number, Arms>} */
const lineArms = new Map([
  [0xB3, [1, 1, 0, 0]], [0xB4, [1, 1, 1, 0]], [0xB5, [1, 1, 2, 0]], [0xB6, [2, 2, 1, 0]], [0xB7, [0, 2, 1, 0]],
  [0xB8, [0, 1, 2, 0]], [0xB9, [2, 2, 2, 0]], [0xBA, [2, 2, 0, 0]], [0xBB, [0, 2, 2, 0]], [0xBC, [2, 0, 2, 0]],
  [0xBD, [2, 0, 1, 0]], [0xBE, [1, 0, 2, 0]], [0xBF, [0, 1, 1, 0]], [0xC0, [1, 0, 0, 1]], [0xC1, [1, 0, 1, 1]],
  [0xC2, [0, 1, 1, 1]], [0xC3, [1, 1, 0, 1]], [0xC4, [0, 0, 1, 1]], [0xC5, [1, 1, 1, 1]], [0xC6, [1, 1, 0, 2]],
  [0xC7, [2, 2, 0, 1]], [0xC8, [2, 0, 0, 2]], [0xC9, [0, 2, 0, 2]], [0xCA, [2, 0, 2, 2]], [0xCB, [0, 2, 2, 2]],
  [0xCC, [2, 2, 0, 2]], [0xCD, [0, 0, 2, 2]], [0xCE, [2, 2, 2, 2]], [0xCF, [1, 0, 2, 2]], [0xD0, [2, 0, 1, 1]],
  [0xD1, [0, 1, 2, 2]], [0xD2, [0, 2, 1, 1]], [0xD3, [2, 0, 0, 1]], [0xD4, [1, 0, 0, 2]], [0xD5, [0, 1, 0, 2]],
  [0xD6, [0, 2, 0, 1]], [0xD7, [2, 2, 1, 1]], [0xD8, [1, 1, 2, 2]], [0xD9, [1, 0, 1, 0]], [0xDA, [0, 1, 0, 1]],
]);

const LightShade = 0xB0, MediumShade = 0xB1, DarkShade = 0xB2;
const FullBlock = 0xDB, UpperHalf = 0xDF;
const LowerHalf = 0xDC, LeftHalf = 0xDD, RightHalf = 0xDE;

/** @param {number} code a code page 437 code */
export function isDrawnByPage(code) {
  return lineArms.has(code) || (code >= LightShade && code <= DarkShade) || (code >= FullBlock && code <= UpperHalf);
}

// Where a line stops towards the centre, as a step from the centre line: +1 is one
// double-line step in the arm's own direction, -1 one step back. near: the arm across
// on this line's side, far: the other one.
/** @param {number} offset -1, 0 or +1: the line's place in its arm @param {number} near @param {number} far */
function innerStep(offset, near, far) {
  if (offset === 0) {
    if (near && far) return near === 2 && far === 2 ? 1 : 0;
    const across = near || far;
    return across === 2 ? -1 : 0;
  }
  if (near) return near === 2 ? 1 : 0;
  if (far) return far === 2 ? -1 : 0;
  return 0;
}

/**
 * Draws the character in the current fill style, into the cell at x, y of w by h
 * device pixels, over whatever background is there. False for a character the font draws.
 * @param {CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D} context
 * @param {number} code @param {number} x @param {number} y @param {number} w @param {number} h
 */
export function drawCellPicture(context, code, x, y, w, h) {
  const arms = lineArms.get(code);
  if (arms) {
    drawLines(context, arms, x, y, w, h);
    return true;
  }
  const halfWidth = Math.floor(w / 2), halfHeight = Math.floor(h / 2);
  switch (code) {
    case FullBlock: context.fillRect(x, y, w, h); return true;
    case UpperHalf: context.fillRect(x, y, w, halfHeight); return true;
    case LowerHalf: context.fillRect(x, y + halfHeight, w, h - halfHeight); return true;
    case LeftHalf: context.fillRect(x, y, halfWidth, h); return true;
    case RightHalf: context.fillRect(x + halfWidth, y, w - halfWidth, h); return true;
    default: return false;
  }
}

/** @param {CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D} context @param {Arms} arms
 *  @param {number} x @param {number} y @param {number} w @param {number} h */
function drawLines(context, [up, down, left, right], x, y, w, h) {
  const thickness = Math.max(1, Math.round(h / 18));
  const step = Math.max(thickness + 1, Math.round(w * 0.22));
  const centreX = x + Math.floor((w - thickness) / 2), centreY = y + Math.floor((h - thickness) / 2);
  /** @param {number} k */ const column = (k) => centreX + k * step;
  /** @param {number} k */ const row = (k) => centreY + k * step;
  /** @param {number} weight */ const offsets = (weight) => (weight === 2 ? [-1, 1] : [0]);

  for (const k of right ? offsets(right) : []) {
    const start = column(innerStep(k, k < 0 ? up : down, k < 0 ? down : up));
    context.fillRect(start, row(k), x + w - start, thickness);
  }
  for (const k of left ? offsets(left) : []) {
    const end = column(-innerStep(k, k < 0 ? up : down, k < 0 ? down : up)) + thickness;
    context.fillRect(x, row(k), end - x, thickness);
  }
  for (const k of down ? offsets(down) : []) {
    const start = row(innerStep(k, k < 0 ? left : right, k < 0 ? right : left));
    context.fillRect(column(k), start, thickness, y + h - start);
  }
  for (const k of up ? offsets(up) : []) {
    const end = row(-innerStep(k, k < 0 ? left : right, k < 0 ? right : left)) + thickness;
    context.fillRect(column(k), y, thickness, end - y);
  }
}

// The shades as the PC's font has them: a quarter, a half and three quarters of the
// dots lit, in one pattern of device pixels across the whole screen, whatever the cells'
// size, so that shaded cells side by side show no seam. The pattern repeats every four
// columns and two rows.
export const ShadeTile = { width: 4, height: 2 };

/** @param {number} code a code page 437 code */
export function isShade(code) { return code >= LightShade && code <= DarkShade; }

/** Whether the shade lights the device pixel at x, y of the screen.
 *  @param {number} code @param {number} x @param {number} y */
export function shadeLit(code, x, y) {
  const quarter = x % 4 === (y % 2) * 2;
  return code === MediumShade ? (x + y) % 2 === 0 : code === LightShade ? quarter : !quarter;
}
