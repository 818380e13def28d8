// @ts-check
// The teachers' page: each sample sentence read aloud on a click of the button after it,
// with the voice chosen on the program's page, so that a teacher hears a base before
// giving it.
import { createSpeech, NoVoiceHelp } from './speech.js';

/**
 * @param {HTMLElement} list the sample sentences' list
 * @param {HTMLElement} messageElement where the page says why it cannot read
 */
export function createSampleReading(list, messageElement) {
  const speech = createSpeech();

  function buttons() { return /** @type {NodeListOf<HTMLButtonElement>} */ (list.querySelectorAll('.sample-listen')); }

  function showVoices() {
    const usable = speech.hasVoice();
    for (const button of buttons()) button.disabled = !usable;
    if (!usable && speech.settled()) messageElement.textContent = NoVoiceHelp;
    else if (messageElement.textContent === NoVoiceHelp) messageElement.textContent = '';
  }

  function unmark() { for (const item of list.querySelectorAll('.reading')) item.classList.remove('reading'); }

  /** @param {HTMLElement} item @param {string} sentence */
  function read(item, sentence) {
    messageElement.textContent = '';
    unmark();
    speech.read([sentence], false, {
      start: function () { item.classList.add('reading'); },
      end: unmark,
      failed: function (message) { unmark(); messageElement.textContent = message; },
    });
  }

  speech.watchVoices(showVoices);
  showVoices();
  return {
    // Puts an "Écouter" button after the sentence of this item of the list.
    /** @param {HTMLElement} item @param {string} sentence */
    add: function (item, sentence) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'sample-listen';
      button.textContent = 'Écouter';
      button.setAttribute('aria-label', 'Écouter la phrase ' + (list.children.length + 1));
      button.disabled = !speech.hasVoice();
      button.addEventListener('click', function () { read(item, sentence); });
      item.appendChild(button);
    },
    stop: function () { speech.stop(); unmark(); },
  };
}
