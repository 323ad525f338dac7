// @ts-check
// How the page tells a program's end: the status beside the controls, and
// the sentence a screen reader reads out.

/**
 * The exit status as the page shows it.
 * @param {number} code
 * @returns {string}
 */
export function statusText(code) {
  return String(code);
}

/**
 * The sentence that tells the end, and how to start again: by the leave
 * key and Enter, or on a page laid out for touch (whose F-keys hide behind
 * the key bar's row of them) by a tap on the button.
 * @param {number} code
 * @param {boolean} [touch] whether the page is laid out for touch
 * @returns {string}
 */
export function endedText(code, touch = false) {
  return 'Programm beendet, Status ' + statusText(code) + '. ' +
         (touch ? 'Neu starten: Tippen Sie auf „Neu starten“.' : 'Neu starten: F6, dann Enter.');
}
