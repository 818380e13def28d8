// @ts-check
// English read aloud by the browser's own speech engine (the Web Speech API), shared by
// the program's page and the teachers' page: British English unless the user chose
// American (the choice is kept in the browser), a voice of the device preferred to one
// of the network, the normal rate or a slow one. Speaking never waits: the engine reads
// its queue while the page goes on.

export const Languages = ['en-GB', 'en-US'];
export const SlowRate = 0.7;
const StorageKey = 'varilexe-voix';
// The engine lists its voices a while after the page loads, or never: after this long
// without an English voice the page says that there is none.
const VoicesWait = 2500;

/** @typedef {{ start(index: number): void, end(): void, failed(message: string): void }} ReadingEvents */

/** @param {string} language */
function normalised(language) { return language.replace('_', '-').toLowerCase(); }

/** @param {SpeechSynthesisVoice} voice */
function isEnglish(voice) { return /^en(-|$)/.test(normalised(voice.lang)); }

function storedLanguage() {
  try {
    const stored = localStorage.getItem(StorageKey);
    if (stored !== null && Languages.includes(stored)) return stored;
  } catch (error) { /* a browser that keeps nothing: the default */ }
  return Languages[0];
}

/** @param {string} error the engine's name for it */
function failureMessage(error) {
  return 'La synthèse vocale du navigateur a échoué (' + error + ')\u00a0: la lecture à voix haute s’est arrêtée.';
}

// The speech engine of this window, or a stand-in that has no voice where the browser
// has no engine at all.
export function createSpeech() {
  /** @type {SpeechSynthesis | null} */
  const synthesis = 'speechSynthesis' in window ? window.speechSynthesis : null;
  let language = storedLanguage();
  let waitedForVoices = synthesis === null;
  let reading = 0;  // the number of the reading under way, 0 for none
  let readings = 0;
  /** @type {(() => void)[]} */
  const voiceWatchers = [];

  function englishVoices() { return synthesis === null ? [] : synthesis.getVoices().filter(isEnglish); }

  // The chosen language's voice, else another English one; of the device first.
  function voice() {
    const english = englishVoices();
    const same = english.filter((candidate) => normalised(candidate.lang) === normalised(language));
    const pool = same.length > 0 ? same : english;
    return pool.find((candidate) => candidate.localService) || pool[0] || null;
  }

  function voicesChanged() { for (const watcher of voiceWatchers) watcher(); }
  if (synthesis !== null) {
    synthesis.addEventListener('voiceschanged', voicesChanged);
    setTimeout(function () { waitedForVoices = true; voicesChanged(); }, VoicesWait);
  }

  function stop() {
    if (reading === 0) return;
    reading = 0;
    if (synthesis !== null) synthesis.cancel();
  }

  /**
   * Reads the sentences one after the other, in order; a reading already under way
   * stops first. The events of a reading that has been stopped are not passed on.
   * @param {string[]} sentences @param {boolean} slow @param {ReadingEvents} events
   */
  function read(sentences, slow, events) {
    stop();
    const chosen = voice();
    if (synthesis === null || chosen === null || sentences.length === 0) return;
    const number = reading = ++readings;
    const current = function () { return reading === number; };
    sentences.forEach(function (sentence, index) {
      const utterance = new SpeechSynthesisUtterance(sentence);
      utterance.lang = language;
      utterance.voice = chosen;
      utterance.rate = slow ? SlowRate : 1;
      utterance.addEventListener('start', function () { if (current()) events.start(index); });
      utterance.addEventListener('end', function () {
        if (!current() || index !== sentences.length - 1) return;
        reading = 0;
        events.end();
      });
      utterance.addEventListener('error', function (event) {
        if (!current()) return;
        const error = /** @type {SpeechSynthesisErrorEvent} */ (event).error || 'erreur inconnue';
        stop();
        // A reading cut short by another program's speech is no failure of the engine.
        if (error === 'interrupted' || error === 'canceled') events.end();
        else events.failed(failureMessage(error));
      });
      synthesis.speak(utterance);
    });
  }

  return {
    read: read,
    stop: stop,
    reading: function () { return reading !== 0; },
    language: function () { return language; },
    /** @param {string} chosen one of Languages */
    setLanguage: function (chosen) {
      if (!Languages.includes(chosen)) return;
      language = chosen;
      try { localStorage.setItem(StorageKey, chosen); } catch (error) { /* kept for this visit only */ }
    },
    hasVoice: function () { return voice() !== null; },
    // Whether the page may say that there is no voice: the engine had its time to list them.
    settled: function () { return waitedForVoices || englishVoices().length > 0; },
    /** @param {() => void} watcher called whenever the voices may have changed */
    watchVoices: function (watcher) { voiceWatchers.push(watcher); },
  };
}

/** @typedef {ReturnType<typeof createSpeech>} Speech */

// What the pages say of a browser without an English voice: the line beside the
// disabled button, and the whole of it, with what to install.
export const NoVoiceLine = 'Aucune voix anglaise\u00a0: installez-en une (voir l’aide)';
export const NoVoiceHelp = 'Lecture à voix haute impossible\u00a0: ce navigateur n’a aucune voix anglaise. ' +
  'Installez une voix anglaise dans les réglages de synthèse vocale de l’appareil ' +
  '(sous Linux, les paquets speech-dispatcher et espeak-ng, et Chromium lancé avec l’option ' +
  '--enable-speech-dispatcher), puis rechargez la page.';
