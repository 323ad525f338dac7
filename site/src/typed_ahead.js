// @ts-check
// Keys typed while the terminal still loads (on a slow network, seconds):
// there is no terminal to take them, so the page takes them, as the bytes
// the terminal would send, and the program reads them when it starts.
import { namedKeyBytes } from './key_bytes.js';
import { keyEventBytes, onMac } from './key_events.js';
import { terminalKeyAction } from './terminal_keys.js';

/** @typedef {import('./key_events.js').KeyEvent} AheadKey */

/**
 * The bytes a key pressed before the terminal is there types, or null for
 * one left to the browser (the browser's keys as at the terminal, a chord
 * with the system key, Tab and Shift+Tab, which move the focus, the leave
 * key, a key without text).
 * @param {AheadKey} event
 * @param {boolean} mac whether the system is a Mac, whose Option types characters
 * @returns {string | null}
 */
export function typedAheadBytes(event, mac) {
  const focusKey = event.key === 'Tab' && !event.ctrlKey && !event.altKey;
  if (event.metaKey || focusKey || terminalKeyAction(event, true, () => false) !== 'program')
    return null;
  const bytes = keyEventBytes(event, mac);
  if (bytes !== null)
    return bytes;
  if (event.key === 'Backspace')
    return '\x7f';
  if ([...event.key].length === 1)
    return event.ctrlKey || (event.altKey && !mac) ? null : event.key;
  return namedKeyBytes(event);
}

/**
 * Until the returned function is called, the keys pressed on the page
 * itself (not in a link, button or field of its own) go to `send`.
 * @param {(text: string) => void} send
 * @returns {() => void} ends the taking, once the terminal takes the keys
 */
export function keepTypedAhead(send) {
  const mac = onMac();
  const taken = (/** @type {KeyboardEvent} */ event) => {
    if (event.target !== document.body && event.target !== document.documentElement)
      return;
    const bytes = typedAheadBytes(event, mac);
    if (bytes === null)
      return;
    event.preventDefault();
    send(bytes);
  };
  addEventListener('keydown', taken);
  return () => removeEventListener('keydown', taken);
}
