// @ts-check
// What assistive technology hears, through a polite live region, each time the program
// shows its screen (it does so when it waits for a key and when it pauses): the message
// line when it says something new, and during production what the text has gained since
// (a sentence proposed, the group of words added to the sentence being made, a sentence
// of the automatic text), in English and marked so. The text is the program's own
// account of the sentences its screen shows, never read from the cells: a menu framed
// over the text window is no text.
import { Columns } from './text-mode.js';

/** @typedef {import('./types').Program} Program */

const MessageRow = 25, MessageColumn = 15;
const Production = 1;  // where the program shows its text (src/state/Text.h): 0 nowhere, 2 the editor

/** @param {Program} program the sentences that the program shows, in reading order */
function shownSentences(program) {
  return program.UTF8ToString(program._varilexe_text()).split('\n').filter((sentence) => sentence !== '');
}

// What the text has gained since earlier: the sentences from the first that is not the
// same, except that a sentence which grew by whole words gives only those words.
/** @param {string[]} earlier @param {string[]} sentences */
function gained(earlier, sentences) {
  const first = sentences.findIndex((sentence, i) => sentence !== earlier[i]);
  if (first < 0) return [];
  const parts = sentences.slice(first);
  const before = earlier[first];
  if (before !== undefined && parts[0].startsWith(before + ' ')) parts[0] = parts[0].slice(before.length + 1);
  return parts;
}

/** @param {HTMLElement} region a polite live region */
export function createAnnouncer(region) {
  let message = '';
  let textNumber = 0;
  /** @type {string[] | null} */
  let sentences = null;  // those shown at the last drawing, while production shows the text

  /** @param {{ words: string, lang?: string }[]} parts */
  function say(parts) {
    region.replaceChildren(...parts.map(function ({ words, lang }) {
      const part = document.createElement('span');
      if (lang) part.lang = lang;
      part.textContent = words + ' ';
      return part;
    }));
  }

  // The sentences that production shows and did not show at the last drawing. The
  // editor's changes are no news: back from it, the text is taken as it stands.
  /** @param {Program} program */
  function newSentences(program) {
    if (program._varilexe_text_place() !== Production) {
      sentences = null;
      return [];
    }
    const now = shownSentences(program);
    const number = program._varilexe_text_number();
    const earlier = number !== textNumber ? [] : sentences || now;
    textNumber = number;
    sentences = now;
    return gained(earlier, now);
  }

  return {
    /**
     * @param {string[]} rows the screen as text
     * @param {Program} program
     */
    update: function (rows, program) {
      /** @type {{ words: string, lang?: string }[]} */
      const parts = [];
      const line = [...rows[MessageRow - 1]].slice(MessageColumn - 1, Columns).join('').trim();
      if (line !== message) {
        message = line;
        if (line !== '') parts.push({ words: line });
      }
      for (const words of newSentences(program)) parts.push({ words, lang: 'en' });
      if (parts.length > 0) say(parts);
    },
  };
}
