// @ts-check
// Keys typed while the terminal still loads (on a slow network, seconds):
// there is no terminal to take them, so the page takes them, as the bytes
// the terminal would send, and the program reads them when it starts.
import { fieldKeyBytes } from './key_bytes.js';

/** @typedef {import('./key_bytes.js').FieldKey & { altKey: boolean, metaKey: boolean }} AheadKey */

/**
 * The bytes a key pressed before the terminal is there types, or null for
 * one left to the browser (a chord with Alt or the system key, Tab, the
 * leave key, a key without text).
 * @param {AheadKey} event
 * @returns {string | null}
 */
export function typedAheadBytes(event) {
  if (event.altKey || event.metaKey || event.key === 'Tab')
    return null;
  if (event.key === 'Backspace')
    return '\x7f';
  if ([...event.key].length === 1 && !event.ctrlKey)
    return event.key;
  return fieldKeyBytes(event);
}

/**
 * Until the returned function is called, the keys pressed on the page
 * itself (not in a link, button or field of its own) go to `send`.
 * @param {(text: string) => void} send
 * @returns {() => void} ends the taking, once the terminal takes the keys
 */
export function keepTypedAhead(send) {
  const taken = (/** @type {KeyboardEvent} */ event) => {
    if (event.target !== document.body && event.target !== document.documentElement)
      return;
    const bytes = typedAheadBytes(event);
    if (bytes === null)
      return;
    event.preventDefault();
    send(bytes);
  };
  addEventListener('keydown', taken);
  return () => removeEventListener('keydown', taken);
}
