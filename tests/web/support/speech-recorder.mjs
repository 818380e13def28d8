// A speech engine that speaks nothing and records what the page asks of it, put in the
// place of the browser's own before the page's scripts run: each utterance's text,
// language, rate and voice, in order, those that started, and each cancel. An utterance starts as soon as
// the one before it has ended and lasts until the test ends it (held) or at once.

// options.voices: the voices it lists ({ name, lang, localService }); options.held: the
// utterances wait for release(); options.failure: every utterance fails with this error.
export async function installSpeechRecorder(page, options = {}) {
  await page.addInitScript(({ voices, held, failure }) => {
    const record = { spoken: [], started: [], cancels: 0, voices, held, failure };
    const listeners = new EventTarget();
    const queue = [];
    let speaking = null;

    class Utterance extends EventTarget {
      constructor(text) {
        super();
        Object.assign(this, { text, lang: '', rate: 1, pitch: 1, volume: 1, voice: null });
      }
    }
    const event = (type, fields = {}) => Object.assign(new Event(type), fields);

    function finish(utterance, type, fields) {
      if (speaking === utterance) speaking = null;
      utterance.dispatchEvent(event(type, fields));
      setTimeout(next, 0);
    }
    function next() {
      if (speaking !== null || queue.length === 0) return;
      const utterance = speaking = queue.shift();
      setTimeout(() => {
        if (speaking !== utterance) return;
        record.started.push(utterance.text);
        utterance.started = true;
        utterance.dispatchEvent(event('start'));
        if (record.failure) finish(utterance, 'error', { error: record.failure });
        else if (!record.held) finish(utterance, 'end');
      }, 5);
    }

    const synthesis = {
      getVoices: () => record.voices.map((voice) => ({ default: false, voiceURI: voice.name, ...voice })),
      speak(utterance) {
        const voice = utterance.voice === null ? null : utterance.voice.name;
        record.spoken.push({ text: utterance.text, lang: utterance.lang, rate: utterance.rate, voice });
        queue.push(utterance);
        next();
      },
      cancel() {
        record.cancels += 1;
        const dropped = [speaking, ...queue.splice(0)].filter((utterance) => utterance !== null);
        speaking = null;
        for (const utterance of dropped) utterance.dispatchEvent(event('error', { error: 'interrupted' }));
      },
      pause() {}, resume() {},
      get speaking() { return speaking !== null; },
      get pending() { return queue.length > 0; },
      paused: false,
      addEventListener: (...args) => listeners.addEventListener(...args),
      removeEventListener: (...args) => listeners.removeEventListener(...args),
    };
    Object.defineProperty(window, 'speechSynthesis', { value: synthesis, configurable: true });
    Object.defineProperty(window, 'SpeechSynthesisUtterance', { value: Utterance, configurable: true });
    window.speechRecorder = {
      record,
      // Ends the utterance being spoken.
      release() { if (speaking !== null) finish(speaking, 'end'); },
      // The utterance being spoken, once the page has had its start.
      speaking: () => (speaking === null || !speaking.started ? null : speaking.text),
      silent: () => speaking === null && queue.length === 0,
      setVoices(list) { record.voices = list; listeners.dispatchEvent(new Event('voiceschanged')); },
    };
  }, { voices: options.voices ?? [], held: options.held ?? false, failure: options.failure ?? null });
}

export async function recorded(page) {
  return page.evaluate(() => {
    const { spoken, started, cancels } = window.speechRecorder.record;
    return { spoken, started, cancels, speaking: window.speechRecorder.speaking() };
  });
}

// Voices as a browser of a school might list them: British on the network and on the
// device, American on the device, and one that is not English.
export const schoolVoices = [
  { name: 'UK English (network)', lang: 'en-GB', localService: false },
  { name: 'English (Great Britain)', lang: 'en_GB', localService: true },
  { name: 'English (America)', lang: 'en-US', localService: true },
  { name: 'Français', lang: 'fr-FR', localService: true },
];
