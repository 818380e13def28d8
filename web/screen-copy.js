// @ts-check
// Copying from the screen: the rows selected, each without its trailing blanks; a
// selection within the text window gives the English text it holds, its rows joined as
// the words run on. Ctrl+A on the screen selects the text window while the program shows
// it, otherwise the whole screen.
import { Columns, Rows } from './text-mode.js';

/** @typedef {import('./types').TextWindow} TextWindow */
/** @typedef {{ row: number, column: number }} Place 0-based; column up to 80, exclusive at an end */

/**
 * @param {HTMLElement} textLayer the screen's text, one element per row
 * @param {() => TextWindow | null} textWindow where the program shows its English text
 * @param {HTMLElement} field the key field, which gives up the focus to a selection
 */
export function setUpScreenCopy(textLayer, textWindow, field) {
  const rows = /** @type {HTMLElement[]} */ ([...textLayer.children]);

  // The place in the screen of a point of a range inside the text layer.
  /** @param {Node} container @param {number} offset @returns {Place} */
  function placeOf(container, offset) {
    const rowElement = rows.find((row) => row.contains(container));
    if (rowElement === undefined)  // between rows
      return offset < Rows ? { row: offset, column: 0 } : { row: Rows - 1, column: Columns };
    const before = document.createRange();
    before.setStart(rowElement, 0);
    before.setEnd(container, offset);
    return { row: rows.indexOf(rowElement), column: before.toString().length };
  }

  /** The selected part of the screen, from start to end; null for a selection elsewhere. */
  function selectedPart() {
    const selection = window.getSelection();
    if (selection === null || selection.rangeCount === 0 || selection.isCollapsed) return null;
    const range = selection.getRangeAt(0);
    if (!range.intersectsNode(textLayer)) return null;
    const start = textLayer.contains(range.startContainer) ? placeOf(range.startContainer, range.startOffset) : { row: 0, column: 0 };
    const end = textLayer.contains(range.endContainer) ? placeOf(range.endContainer, range.endOffset) : { row: Rows - 1, column: Columns };
    // An end at the very start of a row ends the row before.
    if (end.column === 0 && end.row > start.row) return { start, end: { row: end.row - 1, column: Columns } };
    return { start, end };
  }

  /** @param {number} row @param {number} from @param {number} to */
  const slice = (row, from, to) => (rows[row].textContent || '').slice(from, to);

  /** @param {{ start: Place, end: Place }} part @param {TextWindow} window */
  function inside({ start, end }, window) {
    const inRows = (/** @type {Place} */ place) => place.row >= window.top - 1 && place.row <= window.bottom - 1;
    const inColumns = (/** @type {Place} */ place) => place.column >= window.left - 1 && place.column <= window.right;
    return inRows(start) && inRows(end) && inColumns(start) && inColumns(end);
  }

  /** @param {{ start: Place, end: Place }} part */
  function copiedText({ start, end }) {
    const window = textWindow();
    const lines = [];
    if (window !== null && inside({ start, end }, window)) {
      for (let row = start.row; row <= end.row; ++row)
        lines.push(slice(row, row === start.row ? start.column : window.left - 1, row === end.row ? end.column : window.right));
      return lines.join(' ').replace(/\s+/g, ' ').trim();
    }
    for (let row = start.row; row <= end.row; ++row)
      lines.push(slice(row, row === start.row ? start.column : 0, row === end.row ? end.column : Columns).trimEnd());
    return lines.join('\n');
  }

  document.addEventListener('copy', function (event) {
    const part = selectedPart();
    if (part === null || event.clipboardData === null) return;
    event.clipboardData.setData('text/plain', copiedText(part));
    event.preventDefault();
  });

  return {
    /** Selects the text window's rows while the program shows it, otherwise the screen. */
    selectAll: function () {
      const window = textWindow();
      const selection = window === null ? null : globalThis.getSelection();
      field.blur();
      if (window === null || selection === null) {
        globalThis.getSelection()?.selectAllChildren(textLayer);
        return;
      }
      const range = document.createRange();
      const first = rows[window.top - 1], last = rows[window.bottom - 1];
      setPoint(first, window.left - 1, (node, offset) => range.setStart(node, offset));
      setPoint(last, window.right, (node, offset) => range.setEnd(node, offset));
      selection.removeAllRanges();
      selection.addRange(range);
      // Seen as the window's text only, until the selection changes.
      textLayer.classList.add('window-selected');
      const selected = range.cloneRange();
      document.addEventListener('selectionchange', function unmark() {
        const now = globalThis.getSelection();
        const same = now !== null && now.rangeCount === 1 && now.getRangeAt(0).compareBoundaryPoints(Range.START_TO_START, selected) === 0 &&
                     now.getRangeAt(0).compareBoundaryPoints(Range.END_TO_END, selected) === 0;
        if (same) return;
        textLayer.classList.remove('window-selected');
        document.removeEventListener('selectionchange', unmark);
      });
    },
  };
}

// Calls set with the text node and offset of a row's column.
/** @param {HTMLElement} row @param {number} column @param {(node: Node, offset: number) => void} set */
function setPoint(row, column, set) {
  const walker = document.createTreeWalker(row, NodeFilter.SHOW_TEXT);
  let node = walker.nextNode(), before = 0;
  while (node !== null) {
    const length = (node.textContent || '').length;
    if (column <= before + length) return set(node, column - before);
    before += length;
    node = walker.nextNode();
  }
  set(row, row.childNodes.length);
}
