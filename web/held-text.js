// @ts-check
// The pupil's text kept in the browser's storage as the program writes and corrects it,
// so that a closed tab, a crash or a reload loses nothing: the program's own account of
// its whole text (never the screen's cells), with its base and the time. At the next
// start the page shows the text kept last time beside the screen, to save as .txt,
// print, hear or delete; the program itself starts afresh, as it always does.
//
// This visit's text is kept under one key; at the next start it becomes "last time's"
// under another, which stays until it is deleted or a later visit's text takes its
// place. A text with no sentence yet replaces nothing. Where the browser refuses its
// storage, or had kept nothing from an earlier visit, a line under the screen says so.
import { createSpeech } from './speech.js';
import { saveText, textFileName } from './save-file.js';

/** @typedef {import('./types').Program} Program */
/** @typedef {{ base: string, time: number, editor: boolean, sentences: string[] }} HeldText */

const TextKey = 'varilexe-texte';            // this visit's text, as it changes
const LastKey = 'varilexe-texte-precedent';  // an earlier visit's, until deleted
const VisitKey = 'varilexe-visite';          // set at the first visit this browser kept
const Editor = 2;                            // where the program shows its text: 1 production, 2 the editor

export const RefusedLine = 'Ce navigateur refuse de garder des données pour cette page\u00a0: votre texte ne sera ' +
  'pas gardé si la page se ferme. Imprimez-le ou téléchargez-le avant de partir.';
export const NothingKeptLine = 'Ce navigateur n’a rien gardé d’une visite précédente\u00a0: en fenêtre privée, ou si ' +
  'le profil est effacé à la fermeture, votre texte ne sera pas gardé après cette visite.';

/** @param {string} id */
function element(id) { return /** @type {HTMLElement} */ (document.getElementById(id)); }

/** @param {unknown} value @returns {value is HeldText} */
function isHeldText(value) {
  const text = /** @type {HeldText} */ (value);
  return typeof value === 'object' && value !== null && typeof text.base === 'string' && typeof text.time === 'number' &&
         Array.isArray(text.sentences) && text.sentences.every(function (s) { return typeof s === 'string'; });
}

/** @param {string} key @returns {HeldText | null} */
function readText(key) {
  try {
    const value = JSON.parse(localStorage.getItem(key) || 'null');
    return isHeldText(value) ? value : null;
  } catch (error) {
    return null;
  }
}

/** @param {number} time */
function whenWritten(time) {
  return new Date(time).toLocaleString('fr-FR', { dateStyle: 'long', timeStyle: 'short' });
}

/** @param {Program} program @returns {HeldText | null} the program's text now, if it has a sentence */
function programText(program) {
  const sentences = program.UTF8ToString(program._varilexe_held_text()).split('\n').filter((s) => s !== '');
  if (sentences.length === 0) return null;
  const base = program.UTF8ToString(program._varilexe_held_base()).replace(/\.[^.]*$/, '');
  return { base: base, time: Date.now(), editor: program._varilexe_text_place() === Editor, sentences: sentences };
}

/**
 * @param {{ printOnce: (text: string) => void, withName: (text: string) => string,
 *           stopReading: () => void, focusScreen: () => void }} page
 */
export function createHeldText(page) {
  const panel = element('held-text');
  const about = element('held-text-about');
  const list = element('held-text-sentences');
  const listenButton = /** @type {HTMLButtonElement} */ (element('held-text-listen'));
  const note = element('keeping-note');
  const speech = createSpeech();
  /** @type {HeldText | null} */
  let last = null;  // shown in the panel
  let written = '';  // the text as last written, without its time
  let refused = false;

  function notKept() {
    refused = true;
    note.textContent = RefusedLine;
  }

  /** @param {HeldText} text */
  function asFile(text) {
    const title = 'Texte VARILEXE sur la base ' + text.base + ', ' + whenWritten(text.time);
    return page.withName(title + '\n\n' + text.sentences.join('\n') + '\n');
  }

  function showLast() {
    panel.hidden = last === null;
    if (last === null) return;
    about.textContent = 'Base ' + last.base + ', ' + whenWritten(last.time) +
                        (last.editor ? ', dans l’éditeur.' : ', pendant la production.');
    list.replaceChildren(...last.sentences.map(function (sentence) {
      const item = document.createElement('li');
      item.textContent = sentence;
      return item;
    }));
  }

  // This visit's text becomes last time's; an earlier one stays when this visit wrote none.
  function start() {
    let visited = false;
    try {
      const current = localStorage.getItem(TextKey);
      if (current !== null) {
        localStorage.setItem(LastKey, current);
        localStorage.removeItem(TextKey);
      }
      last = readText(LastKey);
      visited = localStorage.getItem(VisitKey) !== null;
      if (!visited) localStorage.setItem(VisitKey, new Date().toISOString());
    } catch (error) {
      return notKept();
    }
    showLast();
    // A browser that had nothing from before is new, private or wiped at each closing:
    // unless it promises to keep this site's data, say what that means.
    if (visited || last !== null) return;
    const persisted = navigator.storage && navigator.storage.persisted ? navigator.storage.persisted() : Promise.resolve(false);
    persisted.then(function (kept) {
      if (!kept && !refused) note.textContent = NothingKeptLine;
    }, function () {});
  }

  // After each drawing: the text as the program holds it now, written when it has changed.
  /** @param {Program} program */
  function update(program) {
    if (refused) return;
    const text = programText(program);
    if (text === null) return;
    const same = JSON.stringify({ ...text, time: 0 });
    if (same === written) return;
    try {
      localStorage.setItem(TextKey, JSON.stringify(text));
      written = same;
    } catch (error) {
      notKept();
    }
  }

  function stopListening() {
    speech.stop();
    listenButton.setAttribute('aria-pressed', 'false');
  }

  element('held-text-save').addEventListener('click', function () {
    if (last === null) return;
    const date = new Date(last.time);
    saveText(asFile(last), textFileName(last.base, date.getFullYear(), date.getMonth() + 1, date.getDate()));
  });
  element('held-text-print').addEventListener('click', function () {
    if (last !== null) page.printOnce(asFile(last));
  });
  listenButton.addEventListener('click', function () {
    if (last === null) return;
    if (speech.reading()) return stopListening();
    page.stopReading();
    listenButton.setAttribute('aria-pressed', 'true');
    speech.read(last.sentences, false, { start: function () {}, end: stopListening, failed: stopListening });
  });
  element('held-text-delete').addEventListener('click', function () {
    if (last === null || !window.confirm('Supprimer votre texte de la dernière fois\u00a0? Il ne pourra pas être retrouvé.')) return;
    stopListening();
    try {
      localStorage.removeItem(LastKey);
    } catch (error) { /* nothing kept to delete */ }
    last = null;
    showLast();
    page.focusScreen();
  });
  function showVoices() { listenButton.disabled = !speech.hasVoice(); }
  speech.watchVoices(showVoices);
  showVoices();

  start();
  return { update: update };
}
