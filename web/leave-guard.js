// @ts-check
// Leaving or reloading the page asks the browser's own question while the program holds
// a text the user has not left: from the first sentence until the program is back at
// the base selection screen, or has ended.

export function createLeaveGuard() {
  let armed = false;

  /** @param {BeforeUnloadEvent} event */
  function ask(event) {
    event.preventDefault();
    event.returnValue = '';  // what older browsers need for their question
  }

  return {
    /** @param {boolean} textHeld */
    update: function (textHeld) {
      if (textHeld === armed) return;
      armed = textHeld;
      if (armed) window.addEventListener('beforeunload', ask);
      else window.removeEventListener('beforeunload', ask);
    },
    armed: function () { return armed; },
  };
}
