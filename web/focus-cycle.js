// @ts-check
// Tab and Shift+Tab go round the page: from the screen (its key field) through the
// page's own controls and back to the screen, never out to the page's body.

const Focusable = 'button, a[href], input, select, textarea, summary, [tabindex]';

/** The controls that Tab reaches, in order. */
function tabStops() {
  /** @type {HTMLElement[]} */
  const elements = [];
  for (const element of document.querySelectorAll(Focusable)) if (element instanceof HTMLElement) elements.push(element);
  return elements.filter(function (element) {
    if (element.tabIndex < 0) return false;
    if ('disabled' in element && element.disabled) return false;
    return element.getClientRects().length > 0;
  });
}

/** @param {HTMLTextAreaElement} field the screen's key field, the first stop */
export function keepFocusInPage(field) {
  document.addEventListener('keydown', function (event) {
    if (event.key !== 'Tab' || event.ctrlKey || event.altKey || event.metaKey || event.defaultPrevented) return;
    const stops = tabStops();
    if (stops.length < 2) return;
    const active = document.activeElement;
    const first = stops[0], last = stops[stops.length - 1];
    const outside = active === null || active === document.body || !stops.includes(/** @type {HTMLElement} */ (active));
    let next = null;
    if (event.shiftKey && (active === first || active === field)) next = last;
    else if (!event.shiftKey && (active === last || outside)) next = field;
    else if (event.shiftKey && outside) next = last;
    if (next === null) return;
    event.preventDefault();
    next.focus();
  });
}
