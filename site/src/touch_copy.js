// @ts-check
// Copying by touch: a long press on a row of the terminal selects that row,
// and lifting the finger copies it. xterm.js selects only by mouse, and the
// soft keyboard's page has no Ctrl+C for a selection.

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
 */
function copy(text) {
  if (window.isSecureContext && navigator.clipboard) {
    navigator.clipboard.writeText(text).catch(() => copyBySelection(text));
    return;
  }
  copyBySelection(text);
}

/** @param {string} text */
function copyBySelection(text) {
  const held = document.activeElement;
  const field = document.createElement('textarea');
  field.value = text;
  field.setAttribute('readonly', '');
  field.style.position = 'fixed';
  field.style.opacity = '0';
  document.body.append(field);
  field.select();
  document.execCommand('copy');
  field.remove();
  if (held instanceof HTMLElement)
    held.focus();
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
  screen.addEventListener('pointerdown', event => {
    if (event.pointerType !== 'touch')
      return;
    start = { x: event.clientX, y: event.clientY };
    selected = '';
    clearTimeout(timer);
    timer = setTimeout(() => {
      const frame = rows.getBoundingClientRect();
      const row = rowAt(start.y - frame.top, frame.height / terminal.rows, terminal.buffer.active.viewportY, terminal.rows);
      if (row === null)
        return;
      terminal.selectLines(row, row);
      selected = terminal.getSelection().trim();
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
    copy(selected);
  });
  // The browser's own menu of a long press would take the finger's lifting.
  screen.addEventListener('contextmenu', event => {
    if (selected)
      event.preventDefault();
  });
}
