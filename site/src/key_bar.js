// @ts-check
// The key bar under the terminal on phones and tablets: the keys a soft
// keyboard lacks, and behind a toggle the function keys, Ctrl-C and Ctrl-D.
import { element } from './dom.js';
import { BAR_KEYS, MORE_KEYS } from './key_bytes.js';

/** @typedef {import('./key_bytes.js').BarKey} BarKey */

/**
 * Shows the second row if hidden, hides it if shown, and says which on its toggle.
 * @param {{ hidden: boolean }} row
 * @param {{ ariaExpanded: string | null }} toggle
 */
export function toggleRow(row, toggle) {
  row.hidden = !row.hidden;
  toggle.ariaExpanded = String(!row.hidden);
}

/**
 * A button of the bar that leaves the focus where it is, and with it the soft keyboard.
 * @param {string} label
 * @param {() => void} pressed
 * @returns {HTMLButtonElement}
 */
function barButton(label, pressed) {
  const made = element('button', { type: 'button', className: 'key' }, label);
  made.addEventListener('pointerdown', event => event.preventDefault());
  made.addEventListener('click', pressed);
  return made;
}

/**
 * The key bar; each key sends its bytes.
 * @param {(text: string) => void} send
 * @returns {HTMLDivElement}
 */
export function keyBar(send) {
  const key = (/** @type {BarKey} */ [label, bytes, name]) => {
    const made = barButton(label, () => send(bytes));
    if (name)
      made.setAttribute('aria-label', name);
    return made;
  };
  const more = element('div', { className: 'more', hidden: true }, ...MORE_KEYS.map(key));
  const toggle = barButton('F1–F10 …', () => toggleRow(more, toggle));
  toggle.ariaExpanded = 'false';
  return element('div', { id: 'keybar', role: 'group', ariaLabel: 'Tasten' }, ...BAR_KEYS.map(key), toggle, more);
}
