// @ts-check
// The keys the browser tells apart and xterm.js does not (Escape, Ctrl+Enter,
// Alt with a key, Ctrl with a digit or the space bar, the keypad with Ctrl or
// Alt), as the keyboard protocol's key events (CSI code ; modifiers u), and
// the modified keys above the cursor keys that xterm.js drops or keeps (as
// xterm's CSI number ; modifiers ~), that the program's key decoder turns
// into the PC's codes, as at a terminal that speaks it, and
// its line editing into the same keys' older forms: every key source of the
// page sends them, whatever the program reads.

/** @typedef {{ key: string, code: string, ctrlKey: boolean, altKey: boolean, shiftKey: boolean, metaKey: boolean, isComposing: boolean, keyCode: number, getModifierState?: (key: string) => boolean }} KeyEvent */

/** The protocol's codes of the keys without a character, by their `key`. */
const NAMED_CODES = new Map([['Escape', 27], ['Enter', 13], ['Tab', 9], ['Backspace', 127]]);

/**
 * The numbers of the keys above the cursor keys whose modified forms xterm.js
 * leaves out or keeps for itself (Alt+PageUp, Shift+PageUp, Shift and Ctrl
 * with Insert), in xterm's form CSI number ; modifiers ~, by their `key`.
 */
const TILDE_NUMBERS = new Map([['Insert', 2], ['PageUp', 5], ['PageDown', 6]]);

/** The protocol's codes of the keypad's keys (57399 is its 0), by the `key` they have without Num Lock. */
const KEYPAD_CODES = new Map([
  ['.', 57409], [',', 57409], ['/', 57410], ['*', 57411], ['-', 57412], ['+', 57413], ['Enter', 57414],
  ['ArrowLeft', 57417], ['ArrowRight', 57418], ['ArrowUp', 57419], ['ArrowDown', 57420], ['PageUp', 57421],
  ['PageDown', 57422], ['Home', 57423], ['End', 57424], ['Insert', 57425], ['Delete', 57426], ['Clear', 57427],
]);

/** The characters of the US layout's punctuation keys, by their `code`: the key's place, as the protocol names it. */
const PLACES = new Map([
  ['Minus', '-'], ['Equal', '='], ['BracketLeft', '['], ['BracketRight', ']'], ['Backslash', '\\'],
  ['Semicolon', ';'], ['Quote', "'"], ['Backquote', '`'], ['Comma', ','], ['Period', '.'], ['Slash', '/'],
  ['IntlBackslash', '\\'], ['Space', ' '],
]);

/**
 * The US layout's character at the key's place, as the PC's Alt codes go by the place.
 * @param {string} code
 * @returns {string | undefined}
 */
function placeOf(code) {
  const letterOrDigit = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(code);
  if (letterOrDigit)
    return (letterOrDigit[1] ?? letterOrDigit[2]).toLowerCase();
  return PLACES.get(code);
}

/**
 * The protocol's modifier parameter, as xterm's sequences have it too: 1 + Shift 1, Alt 2, Ctrl 4.
 * @param {{ shiftKey: boolean, altKey: boolean, ctrlKey: boolean }} event
 */
export function modifiers(event) {
  return 1 + (event.shiftKey ? 1 : 0) + (event.altKey ? 2 : 0) + (event.ctrlKey ? 4 : 0);
}

/**
 * Whether the key types a character of the layout's: AltGr (which Windows
 * reports as Ctrl+Alt), Option on a Mac, a dead key or a composition.
 * @param {KeyEvent} event
 * @param {boolean} mac
 */
function typesText(event, mac) {
  return event.isComposing || event.keyCode === 229 || event.key === 'Dead' || event.metaKey ||
    Boolean(event.getModifierState?.('AltGraph')) || (event.ctrlKey && event.altKey) || (mac && event.altKey);
}

/** Whether the page runs on a Mac (or an iPhone or iPad), whose Option types characters. */
export const onMac = () => /Mac|iPhone|iPad/.test(navigator.platform);

/**
 * The key event's bytes for a key pressed (the character itself for
 * AltGr's), or null for a key xterm.js sends as well as the protocol would
 * (a character, Enter, the cursor and function keys, which xterm.js sends
 * with their modifiers as terminals do).
 * @param {KeyEvent} event
 * @param {boolean} mac whether the system is a Mac, whose Option types characters
 * @returns {string | null}
 */
export function keyEventBytes(event, mac) {
  // Without Ctrl or Alt only Escape and Shift with the keys above the cursor
  // keys have bytes of their own: most keys end here, at once.
  if (!event.ctrlKey && !event.altKey && event.key !== 'Escape' && !(event.shiftKey && TILDE_NUMBERS.has(event.key)))
    return null;
  // AltGr as Windows reports it, Ctrl+Alt, types its character, whatever xterm.js thinks of it elsewhere.
  if (event.ctrlKey && event.altKey && !event.metaKey && [...event.key].length === 1)
    return event.key;
  return protocolKeyBytes(event, mac);
}

/**
 * The protocol's key event of a key that types no text, or null (for text,
 * and for a key xterm.js sends as well as the protocol would).
 * @param {KeyEvent} event
 * @param {boolean} mac
 * @returns {string | null}
 */
export function protocolKeyBytes(event, mac) {
  if (typesText(event, mac))
    return null;
  const held = event.ctrlKey || event.altKey;
  const named = NAMED_CODES.get(event.key);
  if (event.code.startsWith('Numpad'))
    return held ? keypadBytes(event) : null;
  const tilde = TILDE_NUMBERS.get(event.key);
  if (tilde !== undefined)
    return modifiers(event) > 1 ? `\x1b[${tilde};${modifiers(event)}~` : null;
  if (named !== undefined)
    return event.key === 'Escape' || held ? `\x1b[${named};${modifiers(event)}u` : null;
  const key = event.key.toLowerCase();
  // A letter or digit is its own key on every layout; another character's
  // Alt code goes by the key's place, as the PC's did (Alt+ß is Alt+-).
  const place = /^[a-z0-9]$/.test(key) ? key : placeOf(event.code);
  if (!held || [...key].length !== 1 || place === undefined)
    return null;
  const base = event.altKey ? `::${place.codePointAt(0)}` : '';
  return `\x1b[${key.codePointAt(0)}${base};${modifiers(event)}u`;
}

/**
 * A keypad key with Ctrl or Alt: by its digit, or by what it is without Num Lock.
 * @param {KeyEvent} event
 * @returns {string | null}
 */
function keypadBytes(event) {
  const digit = /^Numpad([0-9])$/.exec(event.code);
  const code = digit && /^[0-9]$/.test(event.key) ? 57399 + Number(digit[1]) : KEYPAD_CODES.get(event.key);
  return code === undefined ? null : `\x1b[${code};${modifiers(event)}u`;
}
