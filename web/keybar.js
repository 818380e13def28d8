// @ts-check
// The keys of a device without a keyboard (a tablet, a phone): a bar of the keys the
// program's screens use, under the grid, and a button that brings up the device's own
// keyboard for typing letters. The bar shows on a coarse pointer until a key event
// from a real keyboard has been seen.

/** @typedef {(key: string, code: string, modifiers?: { ctrl?: boolean }) => boolean} SendKey */

/** @param {SendKey} sendKey gives the program a key by the names of a key event */
export function setUpKeyBar(sendKey) {
  const bar = /** @type {HTMLElement} */ (document.getElementById('keybar'));
  const softKeyboard = /** @type {HTMLInputElement} */ (document.getElementById('soft-keyboard'));
  const keyboardButton = /** @type {HTMLElement} */ (document.getElementById('show-keyboard'));
  let keyboardSeen = false;

  /** @param {boolean} visible */
  function showBar(visible) {
    if (bar.hidden === !visible) return;
    bar.hidden = !visible;
  }
  const coarse = window.matchMedia('(pointer: coarse)');
  showBar(coarse.matches);
  coarse.addEventListener('change', function () { showBar(coarse.matches && !keyboardSeen); });

  // A key from a real keyboard: the bar is not needed. The device's on-screen keyboard
  // types into its own field, which does not count.
  document.addEventListener('keydown', function (event) {
    if (event.target === softKeyboard || keyboardSeen) return;
    keyboardSeen = true;
    showBar(false);
  }, true);

  for (const button of bar.querySelectorAll('button[data-key]')) {
    if (!(button instanceof HTMLElement)) continue;
    // The focus stays where it is, so that the device's keyboard stays up if it is.
    button.addEventListener('pointerdown', function (event) { event.preventDefault(); });
    button.addEventListener('click', function () {
      const key = button.dataset.key || '';
      sendKey(key, button.dataset.code || key, { ctrl: 'ctrl' in button.dataset });
    });
  }

  keyboardButton.addEventListener('click', function () { softKeyboard.focus(); });
  // What the device's keyboard types without a key event of its own (it gives none, or
  // one named "Unidentified"): every character as a key of its own.
  softKeyboard.addEventListener('input', function () {
    for (const character of softKeyboard.value) sendKey(character, '');
    softKeyboard.value = '';
  });
}
