// Checks a screenshot of the page against the screen it shows: every pixel of a blank
// cell in its background's exact PC colour, every pixel of a full block in its
// foreground's, and each run of "║" (or "═") unbroken from end to end, lines at the
// same places in every cell. Gives the faults found, as sentences.
export const pcColours = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
                          '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];

// What the page tells of its screen: the rows as text, the attributes, the cells'
// place in device pixels and the cell the cursor covers (skipped), if any.
export function readScreen() {
  const rows = window.varilexe.screen().map((row) => [...row]);
  const attributes = rows.map((_, r) => Array.from({ length: 80 }, (__, c) => window.varilexe.attribute(c + 1, r + 1)));
  const cursor = document.querySelector('.cursor');
  const box = cursor.hidden ? null : cursor.getBoundingClientRect();
  return { rows, attributes, layout: window.varilexe.layout(), cursorBox: box && { left: box.left, top: box.top } };
}

export function screenFaults(png, { rows, attributes, layout, cursorBox }) {
  const { left, top, cellWidth: w, cellHeight: h, ratio } = layout;
  const faults = [];
  const cursorCell = cursorBox && { column: Math.floor((cursorBox.left * ratio - left) / w),
                                    row: Math.floor((cursorBox.top * ratio - top) / h) };
  const fault = (text) => { if (faults.length < 12) faults.push(text); };
  const colours = (c, r) => ({ fg: pcColours[attributes[r][c] & 15], bg: pcColours[(attributes[r][c] >> 4) & 7] });
  const skipped = (c, r) => cursorCell && cursorCell.column === c && cursorCell.row === r;

  // A cell whose every pixel, or those of some rows of it, is one colour.
  const expectFilled = (c, r, colour, fromRow = 0, toRow = h) => {
    for (let y = fromRow; y < toRow; ++y)
      for (let x = 0; x < w; ++x) {
        const seen = png.at(left + c * w + x, top + r * h + y);
        if (seen !== colour) return fault(`cell ${c + 1},${r + 1} "${rows[r][c]}": ${seen} at ${x},${y}, not ${colour}`);
      }
  };
  for (let r = 0; r < 25; ++r)
    for (let c = 0; c < 80; ++c) {
      if (skipped(c, r)) continue;
      const { fg, bg } = colours(c, r);
      const character = rows[r][c];
      if (character === ' ' || character === '\u00a0') expectFilled(c, r, bg);
      else if (character === '█') expectFilled(c, r, fg);
      else if (character === '▀') { expectFilled(c, r, fg, 0, Math.floor(h / 2)); expectFilled(c, r, bg, Math.floor(h / 2)); }
    }

  // Runs of a double line: along the run, the line's places across it are painted in
  // every pixel.
  const runs = (character, vertical) => {
    const found = [];
    const outer = vertical ? 80 : 25, inner = vertical ? 25 : 80;
    for (let a = 0; a < outer; ++a) {
      let start = -1;
      for (let b = 0; b <= inner; ++b) {
        const [c, r] = vertical ? [a, b] : [b, a];
        const on = b < inner && rows[r][c] === character && !skipped(c, r);
        if (on && start < 0) start = b;
        if (!on && start >= 0) {
          if (b - start >= 2) found.push({ at: a, from: start, to: b - 1 });
          start = -1;
        }
      }
    }
    return found;
  };
  for (const run of runs('║', true)) {
    const c = run.at, { fg } = colours(c, run.from);
    const middle = top + run.from * h + Math.floor(h / 2);
    const lines = [];
    for (let x = 0; x < w; ++x) if (png.at(left + c * w + x, middle) === fg) lines.push(x);
    if (lines.length === 0) { fault(`column ${c + 1}: no "║" line at row ${run.from + 1}`); continue; }
    for (let y = top + run.from * h; y < top + (run.to + 1) * h; ++y)
      for (const x of lines)
        if (png.at(left + c * w + x, y) !== fg) {
          fault(`"║" down column ${c + 1} broken at device row ${y} (row ${Math.floor((y - top) / h) + 1})`);
          break;
        }
  }
  for (const run of runs('═', false)) {
    const r = run.at, { fg } = colours(run.from, r);
    const middle = left + run.from * w + Math.floor(w / 2);
    const lines = [];
    for (let y = 0; y < h; ++y) if (png.at(middle, top + r * h + y) === fg) lines.push(y);
    if (lines.length === 0) { fault(`row ${r + 1}: no "═" line at column ${run.from + 1}`); continue; }
    for (let x = left + run.from * w; x < left + (run.to + 1) * w; ++x)
      for (const y of lines)
        if (png.at(x, top + r * h + y) !== fg) {
          fault(`"═" along row ${r + 1} broken at device column ${x}`);
          break;
        }
  }
  return faults;
}
