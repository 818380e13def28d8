// @ts-check
// Key events to the DOS console: the page asks the program's own key table
// (BrowserKeys) for the bytes of each key, so that it delivers what the terminal
// edition delivers for the same key. The browser keeps its own keys: those the program
// has no bytes for, the page's controls' keys, Ctrl+C over selected text.

/** @typedef {import('./types').Program} Program */
/** @typedef {{ shift?: boolean, alt?: boolean, ctrl?: boolean, altGraph?: boolean }} Modifiers */

/** @param {KeyboardEvent} event @returns {Modifiers} */
function modifiersOf(event) {
  return {
    shift: event.shiftKey,
    alt: event.altKey,
    ctrl: event.ctrlKey,
    altGraph: event.getModifierState && event.getModifierState('AltGraph'),
  };
}

// Asked of the program's own key table. The program is suspended meanwhile, so the
// names go through the buffer it keeps for them, not through its stack.
/** @param {Program} program @param {string} key @param {string} code @param {Modifiers} modifiers */
function consoleBytesOf(program, key, code, modifiers) {
  const text = program._varilexe_key_text(), size = program._varilexe_key_text_size();
  program.stringToUTF8(key, text, size);
  program.stringToUTF8(code, text + size, size);
  return program._varilexe_console_bytes(Number(!!modifiers.shift), Number(!!modifiers.alt), Number(!!modifiers.ctrl),
                                         Number(!!modifiers.altGraph));
}

/** @param {number} packed length << 16 | first byte << 8 | second byte */
function unpack(packed) {
  const length = packed >> 16;
  return length === 2 ? [(packed >> 8) & 0xFF, packed & 0xFF] : [(packed >> 8) & 0xFF];
}

/**
 * @param {HTMLElement} screenElement the grid, which takes the keys
 * @param {(bytes: number[]) => void} type where the console bytes go
 */
export function createKeyboard(screenElement, type) {
  /** @type {Program | null} */
  let program = null;  // while it runs

  /** A key of the page's own (the key bar, the device's on-screen keyboard), by the names
   *  of a key event; false when the program has no use for it.
   *  @param {string} key @param {string} code @param {Modifiers} [modifiers] */
  function sendKey(key, code, modifiers = {}) {
    if (program === null) return false;
    const packed = consoleBytesOf(program, key, code, modifiers);
    if (packed === 0) return false;
    type(unpack(packed));
    return true;
  }

  /** @param {KeyboardEvent} event */
  function onKeyDown(event) {
    if (program === null || event.isComposing || event.metaKey) return;
    // The page's own controls keep their keys.
    const target = /** @type {Element} */ (event.target);
    if (target !== screenElement && target.closest && target.closest('.bar, .keybar')) return;
    // Ctrl+C over selected text copies it, as the page's text is there to be copied.
    if (event.ctrlKey && !event.altKey && event.key.toLowerCase() === 'c' && String(window.getSelection()) !== '') return;
    const packed = consoleBytesOf(program, event.key, event.code, modifiersOf(event));
    if (packed === 0) return;
    event.preventDefault();
    type(unpack(packed));
  }

  document.addEventListener('keydown', onKeyDown);

  return {
    sendKey,
    /** @param {Program | null} running the program that takes the keys, or null for none */
    attach: function (running) { program = running; },
  };
}
