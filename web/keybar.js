// @ts-check
// The keys of a device without a keyboard (a tablet, a phone): a bar of the keys the
// program's screens use, under the grid, and a button that brings up the device's own
// keyboard for typing letters. The bar shows on a coarse pointer until a key event
// from a real keyboard has been seen; while it shows, a touch on the screen brings up
// no device keyboard (the key field asks for none). While the device's keyboard is up,
// the page takes the height it leaves (the visual viewport), the bar of the page's own
// controls gives way, and the grid's row under the cursor is kept in view.

/** @typedef {(key: string, code: string, modifiers?: { ctrl?: boolean }) => boolean} SendKey */

/**
 * @param {SendKey} sendKey gives the program a key by the names of a key event
 * @param {HTMLElement} keyField the screen's key field
 * @param {() => void} revealCursor brings the cursor's row into view
 */
export function setUpKeyBar(sendKey, keyField, revealCursor) {
  const bar = /** @type {HTMLElement} */ (document.getElementById('keybar'));
  const softKeyboard = /** @type {HTMLInputElement} */ (document.getElementById('soft-keyboard'));
  const keyboardButton = /** @type {HTMLElement} */ (document.getElementById('show-keyboard'));
  let keyboardSeen = false;

  /** @param {boolean} visible */
  function showBar(visible) {
    keyField.inputMode = visible ? 'none' : 'text';
    bar.hidden = !visible;
  }
  const coarse = window.matchMedia('(pointer: coarse)');
  showBar(coarse.matches);
  coarse.addEventListener('change', function () { showBar(coarse.matches && !keyboardSeen); });

  // A key from a real keyboard: the bar is not needed. The device's on-screen keyboard
  // types into its own field, or gives keys without a name, which do not count. Nor do
  // the keys of a composition, which a change of the field's input mode would end.
  document.addEventListener('keydown', function (event) {
    if (event.target === softKeyboard || keyboardSeen || event.key === 'Unidentified' || event.keyCode === 229) return;
    if (event.isComposing || event.key === 'Dead' || event.key === 'Process') return;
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

  // Its keyboard stays up, or comes up, without going down in between.
  keyboardButton.addEventListener('pointerdown', function (event) { event.preventDefault(); });
  keyboardButton.addEventListener('click', function () { softKeyboard.focus(); });
  followDeviceKeyboard(softKeyboard, revealCursor);
  // What the device's keyboard types without a key event of its own (it gives none, or
  // one named "Unidentified"): every character as a key of its own.
  softKeyboard.addEventListener('input', function () {
    for (const character of softKeyboard.value) sendKey(character, '');
    softKeyboard.value = '';
  });
}

// While the device's keyboard is up (its field has the focus), the page is as high as
// the visual viewport that the keyboard leaves, and the cursor's row stays in view.
/** @param {HTMLElement} softKeyboard @param {() => void} revealCursor */
function followDeviceKeyboard(softKeyboard, revealCursor) {
  const root = document.documentElement;
  const main = /** @type {HTMLElement} */ (document.querySelector('main'));
  const viewport = window.visualViewport;
  function follow() {
    const up = document.activeElement === softKeyboard;
    root.classList.toggle('device-keyboard', up);
    // A pinch zoom shrinks the visual viewport too: only the keyboard's room is followed.
    if (up && viewport && Math.abs(viewport.scale - 1) < 0.01) {
      main.style.height = viewport.height + 'px';
      main.style.transform = 'translateY(' + viewport.offsetTop + 'px)';
    } else {
      main.style.height = main.style.transform = '';
    }
    if (up) requestAnimationFrame(revealCursor);
  }
  softKeyboard.addEventListener('focus', follow);
  softKeyboard.addEventListener('blur', follow);
  if (viewport) {
    viewport.addEventListener('resize', follow);
    viewport.addEventListener('scroll', follow);
  }
}
