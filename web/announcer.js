// @ts-check
// What assistive technology hears as the screen changes, through a polite live region:
// the message line whenever it says something new, and each sentence of the text window
// once it is whole (in English, marked so).
import { Columns } from './text-mode.js';

const MessageRow = 25, MessageColumn = 15;
const TextWindow = { left: 2, top: 3, right: 41, bottom: 22 };

/** @param {string[]} rows */
function textWindowText(rows) {
  const lines = [];
  for (let row = TextWindow.top; row <= TextWindow.bottom; ++row)
    lines.push([...rows[row - 1]].slice(TextWindow.left - 1, TextWindow.right).join(''));
  return lines.join(' ').replace(/\s+/g, ' ').trim();
}

/** @param {HTMLElement} region a polite live region */
export function createAnnouncer(region) {
  let message = '';
  /** @type {Set<string>} */
  let announced = new Set();  // the sentences of this text already announced

  /** @param {string} text @param {string} [lang] */
  function say(text, lang) {
    const part = document.createElement('span');
    if (lang) part.lang = lang;
    part.textContent = text + ' ';
    region.appendChild(part);
  }

  return {
    /**
     * @param {string[]} rows the screen as text
     * @param {boolean} textWindowShown whether the rows hold the text window
     */
    update: function (rows, textWindowShown) {
      region.replaceChildren();
      const line = [...rows[MessageRow - 1]].slice(MessageColumn - 1, Columns).join('').trim();
      if (line !== message) {
        message = line;
        if (line !== '') say(line);
      }
      if (!textWindowShown) {
        announced = new Set();
        return;
      }
      const sentences = textWindowText(rows).match(/[^.!?]*[^.!?\s][^.!?]*[.!?]+/g) || [];
      for (const found of sentences) {
        const sentence = found.trim();
        if (announced.has(sentence)) continue;
        announced.add(sentence);
        say(sentence, 'en');
      }
    },
  };
}
