// @ts-check
// The bytes the page types for keys that do not come through the terminal:
// the key bar's, for the keys a phone's keyboard lacks, and those of a
// keyboard attached to a tablet, whose keys reach the page's own field.
// They are the bytes xterm.js sends for the same keys.

/** The key that moves the focus out of the terminal; it never reaches a program. */
export const LEAVE_KEY = 'F6';

/** @typedef {readonly [label: string, bytes: string, name?: string]} BarKey */

/**
 * The key bar's keys: label, bytes, and the name a screen reader says where the label is a sign.
 * @type {readonly BarKey[]}
 */
export const BAR_KEYS = [
  ['Enter', '\r'], ['Esc', '\x1b'], ['⌫', '\x7f', 'Rücktaste'], ['←', '\x1b[D', 'Pfeil links'],
  ['↑', '\x1b[A', 'Pfeil hoch'], ['↓', '\x1b[B', 'Pfeil runter'], ['→', '\x1b[C', 'Pfeil rechts'],
  ['n', 'n'], ['s', 's'], ['o', 'o'], ['w', 'w'],
];

/**
 * The key bar's second row, behind its toggle: the function keys, Ctrl-C and Ctrl-D.
 * @type {readonly BarKey[]}
 */
export const MORE_KEYS = [
  ['F1', '\x1bOP'], ['F2', '\x1bOQ'], ['F3', '\x1bOR'], ['F4', '\x1bOS'], ['F5', '\x1b[15~'], ['F6', '\x1b[17~'],
  ['F7', '\x1b[18~'], ['F8', '\x1b[19~'], ['F9', '\x1b[20~'], ['F10', '\x1b[21~'],
  ['Strg-C', '\x03'], ['Strg-D', '\x04'],
];

/** The keys of a tablet's keyboard that the page's own field types, by their `key`. */
const FIELD_KEYS = new Map([
  ['Enter', '\r'], ['Escape', '\x1b'], ['Tab', '\t'], ['ArrowUp', '\x1b[A'], ['ArrowDown', '\x1b[B'],
  ['ArrowRight', '\x1b[C'], ['ArrowLeft', '\x1b[D'], ['Home', '\x1b[H'], ['End', '\x1b[F'], ['Insert', '\x1b[2~'],
  ['Delete', '\x1b[3~'], ['PageUp', '\x1b[5~'], ['PageDown', '\x1b[6~'],
  ...MORE_KEYS.slice(0, 10).map(([label, bytes]) => /** @type {[string, string]} */ ([label, bytes])),
]);

/** @typedef {{ key: string, keyCode: number, isComposing: boolean, ctrlKey: boolean }} FieldKey */

/**
 * The bytes a key pressed in the page's own field types, or null for a key
 * it leaves alone: the leave key, keys that type text (their input events
 * tell what they did), and a soft keyboard's keys, which say nothing.
 * @param {FieldKey} event
 * @returns {string | null}
 */
export function fieldKeyBytes(event) {
  if (event.keyCode === 229 || event.isComposing || event.key === LEAVE_KEY)
    return null;
  const bytes = FIELD_KEYS.get(event.key);
  if (bytes)
    return bytes;
  if (event.ctrlKey && /^[a-z]$/i.test(event.key))
    return String.fromCharCode(event.key.toUpperCase().charCodeAt(0) - 64);
  return null;
}
