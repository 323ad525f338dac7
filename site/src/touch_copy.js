// @ts-check
// Copying by touch: a long press on a row of the terminal selects that row,
// and lifting the finger copies it, which the page then says. xterm.js selects only by mouse, and the
// soft keyboard's page has no Ctrl+C for a selection.

import { element } from './dom.js';

/** @typedef {import('@xterm/xterm').Terminal} XTerminal */

/** How long a finger rests before the press is long, and how far it may move meanwhile. */
const LONG = 500;
const STILL = 10;

/**
 * The row of the terminal's buffer under a point `y` pixels from the top
 * of its rows, `high` pixels each, the view scrolled to `viewportY`.
 * @param {number} y
 * @param {number} high
 * @param {number} viewportY
 * @param {number} rows how many rows the view has
 * @returns {number | null} null where no row is
 */
export function rowAt(y, high, viewportY, rows) {
  const row = Math.floor(y / high);
  return row >= 0 && row < rows ? viewportY + row : null;
}

/**
 * Puts `text` on the clipboard: by the clipboard's own call where the page
 * may use it, or by the browser's copy of a field's selection (plain http).
 * Called while the lifting of the finger lets the page copy.
 * @param {string} text
 * @returns {Promise<boolean>} whether it was copied
 */
function copy(text) {
  if (window.isSecureContext && navigator.clipboard)
    return navigator.clipboard.writeText(text).then(() => true, () => copyBySelection(text));
  return Promise.resolve(copyBySelection(text));
}

/**
 * @param {string} text
 * @returns {boolean} whether it was copied
 */
function copyBySelection(text) {
  const held = document.activeElement;
  const field = document.createElement('textarea');
  field.value = text;
  field.setAttribute('readonly', '');
  field.style.position = 'fixed';
  field.style.opacity = '0';
  document.body.append(field);
  field.select();
  const copied = document.execCommand('copy');
  field.remove();
  if (held instanceof HTMLElement)
    held.focus();
  return copied;
}

/** How long the word that a row was copied stays, in ms. */
const TOLD_FOR = 2500;

/**
 * The words that say whether a row was copied: seen beside the row, above
 * it (below the top row), and heard, as a status, which takes no focus.
 * @param {HTMLElement} screen
 * @returns {(copied: boolean, rowTop: number, rowBottom: number) => void} says it, for a row
 *   between `rowTop` and `rowBottom` pixels from the top of `screen`
 */
function copiedNote(screen) {
  const note = element('p', { id: 'copied', role: 'status' });
  screen.append(note);
  /** @type {ReturnType<typeof setTimeout> | undefined} */
  let ending;
  return (copied, rowTop, rowBottom) => {
    note.textContent = copied ? 'Zeile kopiert.' : 'Die Zeile ließ sich nicht kopieren.';
    note.style.top = '';
    note.style.bottom = '';
    if (rowTop > note.offsetHeight)
      note.style.bottom = screen.clientHeight - rowTop + 'px';
    else
      note.style.top = rowBottom + 'px';
    clearTimeout(ending);
    ending = setTimeout(() => { note.textContent = ''; }, TOLD_FOR);
  };
}

/**
 * The row of `terminal` under the finger at `y` (in the window), and where
 * that row lies from the top of `screen`; null where no row is.
 * @param {XTerminal} terminal
 * @param {HTMLElement} screen
 * @param {HTMLElement} rows the element of the terminal's rows
 * @param {number} y
 * @returns {{ row: number, top: number, bottom: number } | null}
 */
function pressedRow(terminal, screen, rows, y) {
  const frame = rows.getBoundingClientRect();
  const high = frame.height / terminal.rows;
  const viewportY = terminal.buffer.active.viewportY;
  const row = rowAt(y - frame.top, high, viewportY, terminal.rows);
  if (row === null)
    return null;
  const top = frame.top - screen.getBoundingClientRect().top + (row - viewportY) * high;
  return { row, top, bottom: top + high };
}

/**
 * A long press on a row of `terminal` in `screen` selects it; lifting the finger copies it.
 * @param {XTerminal} terminal
 * @param {HTMLElement} screen
 */
export function copyByLongPress(terminal, screen) {
  const rows = /** @type {HTMLElement} */ (screen.querySelector('.xterm-screen'));
  /** @type {ReturnType<typeof setTimeout> | undefined} */
  let timer;
  let start = { x: 0, y: 0 };
  let selected = '';
  let pressed = { top: 0, bottom: 0 };
  const tell = copiedNote(screen);
  screen.addEventListener('pointerdown', event => {
    if (event.pointerType !== 'touch')
      return;
    start = { x: event.clientX, y: event.clientY };
    selected = '';
    clearTimeout(timer);
    timer = setTimeout(() => {
      const found = pressedRow(terminal, screen, rows, start.y);
      if (found === null)
        return;
      terminal.selectLines(found.row, found.row);
      selected = terminal.getSelection().trim();
      pressed = found;
    }, LONG);
  });
  screen.addEventListener('pointermove', event => {
    if (Math.hypot(event.clientX - start.x, event.clientY - start.y) > STILL)
      clearTimeout(timer);
  });
  screen.addEventListener('pointercancel', () => clearTimeout(timer));
  screen.addEventListener('pointerup', () => clearTimeout(timer));
  // Copied as the finger lifts, which lets the page copy; the mouse events
  // a lifted finger would bring after it are kept back, since xterm.js
  // takes their press for the start of a new selection and drops this one.
  screen.addEventListener('touchend', event => {
    if (!selected)
      return;
    event.preventDefault();
    copy(selected).then(copied => tell(copied, pressed.top, pressed.bottom));
  });
  // The browser's own menu of a long press would take the finger's lifting.
  screen.addEventListener('contextmenu', event => {
    if (selected)
      event.preventDefault();
  });
}
