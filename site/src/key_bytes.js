// @ts-check
// The bytes the page types for keys that do not come through the terminal:
// the key bar's, for the keys a phone's keyboard lacks, and those of a
// keyboard attached to a tablet, whose keys reach the page's own field.
// They are the bytes the terminal sends for the same keys: the keyboard
// protocol's event where xterm.js' bytes would be ambiguous (Escape,
// Ctrl+Enter, Alt with a key), else xterm.js' own.
import { modifiers, protocolKeyBytes } from './key_events.js';

/** The key that moves the focus out of the terminal; it never reaches a program. */
export const LEAVE_KEY = 'F6';

/** @typedef {readonly [label: string, bytes: string, name?: string]} BarKey */

/** Escape as the keyboard protocol's event: at once, where a lone Escape byte waits for the pause that tells it from a sequence. */
export const ESCAPE = '\x1b[27u';

/**
 * The key bar's keys: label, bytes, and the name a screen reader says where the label is a sign.
 * @type {readonly BarKey[]}
 */
export const BAR_KEYS = [
  ['Enter', '\r'], ['Esc', ESCAPE], ['⌫', '\x7f', 'Rücktaste'], ['←', '\x1b[D', 'Pfeil links'],
  ['↑', '\x1b[A', 'Pfeil hoch'], ['↓', '\x1b[B', 'Pfeil runter'], ['→', '\x1b[C', 'Pfeil rechts'],
  ['n', 'n'], ['s', 's'], ['o', 'o'], ['w', 'w'],
];

/**
 * The key bar of a program that asks for numbers: the walks' keys give way
 * to the minus sign (which a numeric soft keyboard may lack) and j and n,
 * the answers to "Noch einmal? (j/n)".
 * @type {readonly BarKey[]}
 */
export const NUMBER_BAR_KEYS = [...BAR_KEYS.slice(0, 7), ['−', '-', 'Minus'], ['j', 'j'], ['n', 'n']];

/**
 * The key bar's second row, behind its toggle: the function keys, Ctrl-C and Ctrl-D.
 * @type {readonly BarKey[]}
 */
export const MORE_KEYS = [
  ['F1', '\x1bOP'], ['F2', '\x1bOQ'], ['F3', '\x1bOR'], ['F4', '\x1bOS'], ['F5', '\x1b[15~'], ['F6', '\x1b[17~'],
  ['F7', '\x1b[18~'], ['F8', '\x1b[19~'], ['F9', '\x1b[20~'], ['F10', '\x1b[21~'],
  ['Strg+C', '\x03'], ['Strg+D', '\x04'],
];

/** The keys without a character that xterm.js sends unambiguously, by their `key`, without modifiers. */
const NAMED_KEYS = new Map([
  ['Enter', '\r'], ['Tab', '\t'], ['ArrowUp', '\x1b[A'], ['ArrowDown', '\x1b[B'],
  ['ArrowRight', '\x1b[C'], ['ArrowLeft', '\x1b[D'], ['Home', '\x1b[H'], ['End', '\x1b[F'], ['Insert', '\x1b[2~'],
  ['Delete', '\x1b[3~'], ['PageUp', '\x1b[5~'], ['PageDown', '\x1b[6~'],
  ...MORE_KEYS.slice(0, 10).map(([label, bytes]) => /** @type {[string, string]} */ ([label, bytes])),
]);

/** @typedef {import('./key_events.js').KeyEvent} FieldKey */

/**
 * The bytes xterm.js sends for a key without a character (Enter, Tab, the
 * cursor, editing and function keys), with its modifiers as xterm's
 * sequences give them, or null for any other key.
 * @param {FieldKey} event
 * @returns {string | null}
 */
export function namedKeyBytes(event) {
  const bytes = NAMED_KEYS.get(event.key);
  const held = modifiers(event);
  if (bytes === undefined || held === 1)
    return bytes ?? null;
  if (bytes === '\t')
    return event.shiftKey ? '\x1b[Z' : bytes;
  const sequence = /^\x1b[[O]([0-9]*)(.)$/.exec(bytes);
  if (!sequence)
    return bytes;
  return sequence[1] ? `\x1b[${sequence[1]};${held}${sequence[2]}` : `\x1b[1;${held}${sequence[2]}`;
}

/**
 * The bytes a key pressed in the page's own field types, or null for a key
 * it leaves alone: the leave key, keys that type text (their input events
 * tell what they did), and a soft keyboard's keys, which say nothing.
 * @param {FieldKey} event
 * @param {boolean} mac whether the system is a Mac, whose Option types characters
 * @returns {string | null}
 */
export function fieldKeyBytes(event, mac) {
  if (event.keyCode === 229 || event.isComposing || event.key === LEAVE_KEY)
    return null;
  return protocolKeyBytes(event, mac) ?? namedKeyBytes(event);
}
