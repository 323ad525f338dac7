// @ts-check
// The ways out of a program's page: the leave key to the next control, and
// the question before the page is left while the program runs.

/**
 * The focus past the terminal `screen` (and the page's own field in it) to
 * the next thing that takes the focus, or to `again`, the new start.
 * @param {HTMLElement} screen
 * @param {HTMLElement} again
 */
export function leave(screen, again) {
  const all = [...document.querySelectorAll('a[href], button:not([disabled]), input, textarea')]
    .filter(e => e instanceof HTMLElement && (e.offsetParent !== null || e === again))
    .map(e => /** @type {HTMLElement} */ (e));
  const next = all.find(e => !screen.contains(e) && (screen.compareDocumentPosition(e) & Node.DOCUMENT_POSITION_FOLLOWING));
  (next || again).focus();
}

/**
 * Has the browser ask before the page is left while the program runs.
 * @param {{ preventDefault(): void, returnValue: unknown }} event
 * @param {boolean} alive
 */
export function askBeforeLeaving(event, alive) {
  if (!alive)
    return;
  event.preventDefault();
  event.returnValue = '';
}

/**
 * The page's answers to being left and come back to: the question while
 * the program runs, and the focus back where it was after Back or Forward.
 * @param {() => boolean} alive
 * @param {() => void} focus the terminal's, or the field's
 * @param {HTMLElement} again
 */
export function watchLeaving(alive, focus, again) {
  window.addEventListener('beforeunload', event => askBeforeLeaving(event, alive()));
  window.addEventListener('pageshow', event => {
    if (event.persisted)
      (alive() ? focus() : again.focus());
  });
}
