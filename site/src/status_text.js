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
 * The sentence that tells the end.
 * @param {number} code
 * @returns {string}
 */
export function endedText(code) {
  return 'Programm beendet, Status ' + statusText(code) + '.';
}
