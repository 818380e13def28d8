// @ts-check
// "Écouter" beside the program's screen: reads aloud the English text that the program
// shows, as the program holds it (never read from the cells): during production and at
// the end-of-text menu the whole text, sentence by sentence; in the editor the sentence
// under the cursor as corrected. The sentence being read is marked beside the screen,
// whose cells stay the program's. A second press stops; a new text or leaving the
// editor stops too. The program goes on while the engine speaks.
import { createSpeech, NoVoiceLine, NoVoiceHelp } from './speech.js';

/** @typedef {import('./types').Program} Program */

const Editor = 2;  // where the program shows its text (src/production/TextBuffer.h): 0 nowhere, 1 production
const MessageTime = 10000;

/** @param {string} id */
function element(id) { return /** @type {HTMLElement} */ (document.getElementById(id)); }

/** @param {Program} program the sentences that the program shows */
function shownSentences(program) {
  return program.UTF8ToString(program._varilexe_text()).split('\n').filter((sentence) => sentence !== '');
}

/**
 * @param {() => Program | null} currentProgram the running program, once loaded
 * @param {() => void} focusScreen gives the keys back to the program
 */
export function createReadingAloud(currentProgram, focusScreen) {
  const listenButton = /** @type {HTMLButtonElement} */ (element('listen'));
  const slowButton = /** @type {HTMLButtonElement} */ (element('slow'));
  const voiceChoice = /** @type {HTMLSelectElement} */ (element('voice'));
  const voiceLabel = element('voice-choice');
  const noVoiceElement = element('speech-no-voice');
  const statusElement = element('speech-status');
  const readingElement = element('speech-reading');
  const messageElement = element('speech-message');
  const speech = createSpeech();
  // Where the text being read was shown, and which text it was.
  let readingPlace = 0, readingText = 0;

  // The status stands over the bar from the end of the controls, so that the bar keeps
  // its height and the screen its size.
  function showStatus() {
    const empty = readingElement.childNodes.length === 0 && messageElement.textContent === '';
    statusElement.hidden = empty;
    if (empty) return;
    const bar = /** @type {HTMLElement} */ (statusElement.offsetParent);
    const last = voiceLabel.hidden ? listenButton : voiceLabel;
    if (bar !== null) statusElement.style.left = (last.getBoundingClientRect().right - bar.getBoundingClientRect().left) + 'px';
  }

  /** @type {ReturnType<typeof setTimeout> | undefined} */
  let messageTimer;
  // A message stays a while, then gives the bar back.
  /** @param {string} text */
  function say(text) {
    clearTimeout(messageTimer);
    messageElement.textContent = text;
    showStatus();
    if (text !== '') messageTimer = setTimeout(function () { say(''); }, MessageTime);
  }

  function showVoices() {
    const usable = speech.hasVoice();
    listenButton.disabled = slowButton.disabled = voiceChoice.disabled = !usable;
    const none = !usable && speech.settled();
    slowButton.hidden = voiceLabel.hidden = none;
    noVoiceElement.hidden = !none;
    noVoiceElement.textContent = none ? NoVoiceLine : '';
    noVoiceElement.title = none ? NoVoiceHelp : '';
  }

  function unmark() {
    listenButton.setAttribute('aria-pressed', 'false');
    readingElement.replaceChildren();
    showStatus();
  }

  /** @param {string[]} sentences @param {number} index */
  function mark(sentences, index) {
    const count = document.createElement('span');
    count.textContent = sentences.length > 1 ? (index + 1) + ' sur ' + sentences.length + '\u00a0: ' : '';
    const sentence = document.createElement('mark');
    sentence.lang = 'en';
    sentence.textContent = sentences[index];
    readingElement.replaceChildren(count, sentence);
    showStatus();
  }

  function stop() {
    speech.stop();
    unmark();
  }

  function listen() {
    const program = currentProgram();
    const sentences = program === null ? [] : shownSentences(program);
    if (program === null || sentences.length === 0) {
      say('Il n’y a pas encore de texte anglais à écouter.');
      return;
    }
    say('');
    readingPlace = program._varilexe_text_place();
    readingText = program._varilexe_text_number();
    listenButton.setAttribute('aria-pressed', 'true');
    speech.read(sentences, slowButton.getAttribute('aria-pressed') === 'true', {
      start: function (index) { mark(sentences, index); },
      end: unmark,
      failed: function (message) { unmark(); say(message); },
    });
  }

  listenButton.addEventListener('click', function () {
    if (speech.reading()) stop();
    else listen();
    focusScreen();
  });
  slowButton.addEventListener('click', function () {
    slowButton.setAttribute('aria-pressed', String(slowButton.getAttribute('aria-pressed') !== 'true'));
    focusScreen();
  });
  voiceChoice.value = speech.language();
  voiceChoice.addEventListener('change', function () { speech.setLanguage(voiceChoice.value); });
  speech.watchVoices(showVoices);
  showVoices();
  window.addEventListener('resize', showStatus);

  return {
    // After each drawing: a new text, or the editor left, ends the reading of the old one.
    programShown: function () {
      const program = currentProgram();
      if (!speech.reading() || program === null) return;
      const place = program._varilexe_text_place();
      if (program._varilexe_text_number() !== readingText || place === 0 || (readingPlace === Editor && place !== Editor))
        stop();
    },
    stop: stop,
    // The sentences that "Écouter" would read now (a test hook).
    text: function () {
      const program = currentProgram();
      return program === null ? [] : shownSentences(program);
    },
  };
}
