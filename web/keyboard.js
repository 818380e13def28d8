// @ts-check
// Keys to the DOS console. The page reads its keys through a text field of its own,
// focused and unseen, as web terminals do: the characters come from its input and
// composition events, so that dead keys, compose sequences, input methods and
// on-screen keyboards give what the user typed (ê, ë, ^, ¨...); keydown gives the
// program's special keys. The program's own key table (BrowserKeys) gives the bytes of
// each key, those the terminal edition delivers for the same key, and takes only the
// keys the program reads: the browser keeps the rest (reload, find, history, Tab and
// Shift+Tab through the page's controls...).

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
  const packed = program._varilexe_console_bytes(Number(!!modifiers.shift), Number(!!modifiers.alt),
                                                 Number(!!modifiers.ctrl), Number(!!modifiers.altGraph));
  if (packed === 0) return [];
  // length << 16 | first byte << 8 | second byte
  return packed >> 16 === 2 ? [(packed >> 8) & 0xFF, packed & 0xFF] : [(packed >> 8) & 0xFF];
}

// A key that types a character, which the field's input events deliver: one character
// with no Ctrl or Alt, or with both (AltGr on some systems).
/** @param {KeyboardEvent} event */
function typesCharacter(event) {
  return [...event.key].length === 1 && event.ctrlKey === event.altKey;
}

/**
 * @param {HTMLTextAreaElement} field the unseen field that takes the keys
 * @param {(bytes: number[]) => void} type where the console bytes go
 */
export function createKeyboard(field, type) {
  /** @type {Program | null} */
  let program = null;  // while it runs
  let composing = false;  // from compositionstart to compositionend
  let composed = '';  // the text of the composition just ended, which an input event may repeat

  /** A key by the names of a key event; false when the program has no use for it.
   *  @param {string} key @param {string} code @param {Modifiers} [modifiers] */
  function sendKey(key, code, modifiers = {}) {
    if (program === null) return false;
    const bytes = consoleBytesOf(program, key, code, modifiers);
    if (bytes.length === 0) return false;
    type(bytes);
    return true;
  }

  /** @param {string} text */
  function typeText(text) {
    for (const character of text) sendKey(character, '');
  }

  /** @param {KeyboardEvent} event */
  function onKeyDown(event) {
    if (program === null || event.isComposing || event.key === 'Process' || event.key === 'Dead' || event.metaKey) return;
    // The page's own controls keep their keys.
    const target = /** @type {Element} */ (event.target);
    if (target !== field && target.closest && target.closest('.bar, .keybar, .soft-keyboard')) return;
    // Ctrl+C over selected text copies it, as the page's text is there to be copied.
    if (event.ctrlKey && !event.altKey && event.key.toLowerCase() === 'c' && String(window.getSelection()) !== '') return;
    if (typesCharacter(event)) {
      // The character comes through the field, which must have the focus for it.
      if (document.activeElement !== field) field.focus();
      return;
    }
    if (sendKey(event.key, event.code, modifiersOf(event))) event.preventDefault();
  }

  // The field is emptied only between compositions: emptying it during one makes some
  // input methods (GTK's in Chromium) drop the composition, and its accent with it.
  /** @param {Event} event */
  function onInput(event) {
    const input = /** @type {InputEvent} */ (event);
    if (composing || input.isComposing || input.inputType === 'insertCompositionText') return;
    const text = input.data || '';
    field.value = '';
    if (text === composed) {
      composed = '';
      return;
    }
    composed = '';
    typeText(text);
  }

  function onCompositionStart() { composing = true; }

  /** @param {CompositionEvent} event */
  function onCompositionEnd(event) {
    composing = false;
    composed = event.data || '';
    field.value = '';
    typeText(composed);
    // Browsers that follow the composition with an input event of the same text do so
    // at once.
    setTimeout(function () { composed = ''; }, 0);
  }

  document.addEventListener('keydown', onKeyDown);
  field.addEventListener('input', onInput);
  field.addEventListener('compositionstart', onCompositionStart);
  field.addEventListener('compositionend', onCompositionEnd);

  return {
    sendKey,
    /** @param {Program | null} running the program that takes the keys, or null for none */
    attach: function (running) { program = running; },
  };
}
