// @ts-check
// What assistive technology hears, through a polite live region, each time the program
// waits for a key: the message line when it says something new, and during production
// the text that has come into the text window since the last wait (a sentence proposed,
// a group of words added), in English and marked so.
import { Columns, TextWindow } from './text-mode.js';

const MessageRow = 25, MessageColumn = 15;

// The text window's rows, each without its trailing blanks.
/** @param {string[]} rows */
function textWindowLines(rows) {
  const lines = [];
  for (let row = TextWindow.top; row <= TextWindow.bottom; ++row)
    lines.push([...rows[row - 1]].slice(TextWindow.left - 1, TextWindow.right).join('').trimEnd());
  return lines;
}

// What came into the text window: from the first row that changed (each sentence starts
// a row, so a refused sentence's place taken by the next gives that one whole), or only
// the words added at the end of a row.
/** @param {string[]} earlier @param {string[]} lines */
function newPart(earlier, lines) {
  const first = lines.findIndex((line, i) => line !== earlier[i]);
  if (first < 0) return '';
  const changed = lines.slice(first);
  const before = earlier[first] || '';
  if (before.trim() !== '' && changed[0].startsWith(before)) changed[0] = changed[0].slice(before.length);
  return changed.join(' ').replace(/\s+/g, ' ').trim();
}

/** @param {HTMLElement} region a polite live region */
export function createAnnouncer(region) {
  let message = '';
  /** @type {string[]} */
  let text = [];  // the text window's rows, at the last wait during production

  /** @param {string} words @param {string} [lang] */
  function say(words, lang) {
    const part = document.createElement('span');
    if (lang) part.lang = lang;
    part.textContent = words + ' ';
    region.appendChild(part);
  }

  return {
    /**
     * @param {string[]} rows the screen as text
     * @param {boolean} producing whether the screen is production's, with its text window
     */
    update: function (rows, producing) {
      region.replaceChildren();
      const line = [...rows[MessageRow - 1]].slice(MessageColumn - 1, Columns).join('').trim();
      if (line !== message) {
        message = line;
        if (line !== '') say(line);
      }
      // A menu framed over the text window is the message line's to say, not the text's.
      const lines = producing ? textWindowLines(rows) : [];
      const shown = lines.some((line) => /[═║]/.test(line)) ? [] : lines;
      const added = newPart(text, shown);
      text = shown;
      if (added !== '') say(added, 'en');
    },
  };
}
