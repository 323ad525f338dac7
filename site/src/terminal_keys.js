// @ts-check
// The keys pressed at the terminal that the page keeps from the program:
// the leave key, copying a selection, and the browser's own keys.
import { LEAVE_KEY } from './key_bytes.js';
import { keyEventBytes, onMac } from './key_events.js';

/** @typedef {{ key: string, ctrlKey: boolean, metaKey: boolean, altKey: boolean, shiftKey: boolean }} PressedKey */
/** @typedef {'leave' | 'copy' | 'browser' | 'program'} KeyAction */

/** The keys that paste (the paste event reaches the terminal), reload, and go to the address bar, with Ctrl or Cmd. */
const BROWSER_LETTERS = ['v', 'r', 'l'];

/**
 * Whether the browser would act on a key that is the program's (help, find,
 * caret browsing, the menu, full screen, the developer tools, scrolling the
 * page, the focus back): its action is kept from the browser, so that the
 * key goes to the program alone.
 * @param {PressedKey} event
 * @returns {boolean}
 */
export function browserWouldTake(event) {
  return event.key.length > 1 &&
    (/^F([1-9]|1[0-2])$/.test(event.key) || event.key === 'PageUp' || event.key === 'PageDown' || event.key === 'Tab');
}

/**
 * Who a key pressed at the terminal is for: the page ('leave' out of the
 * terminal, 'copy' the selection), the 'browser', or the 'program'. Once the
 * program has ended (`alive` false), Tab leaves as on any page.
 * @param {PressedKey} event
 * @param {boolean} alive
 * @param {() => boolean} hasSelection
 * @returns {KeyAction}
 */
export function terminalKeyAction(event, alive, hasSelection) {
  const command = event.ctrlKey || event.metaKey;
  if (event.key === LEAVE_KEY && !command && !event.altKey)
    return 'leave';
  if (command && !event.altKey && event.key === 'c' && hasSelection())
    return 'copy';
  if ((command && !event.altKey && !event.shiftKey && BROWSER_LETTERS.includes(event.key)) ||
      event.key === 'F5' || (event.altKey && !command && event.key === 'ArrowLeft'))
    return 'browser';
  if (!alive && event.key === 'Tab')
    return 'browser';
  return 'program';
}

/**
 * The terminal keeps from the program what is not for it: the leave key
 * calls `leave`; a copy is the browser's own, whose copy event xterm.js
 * answers with the terminal's selection, over https as over plain http,
 * where the page has no clipboard of its own. A key that xterm.js would send
 * ambiguously goes to `keyboard` as the keyboard protocol's event instead,
 * whatever the program reads.
 * @param {import('@xterm/xterm').Terminal} terminal
 * @param {() => boolean} alive
 * @param {() => void} leave
 * @param {import('./byte_source.js').Keyboard} keyboard
 */
export function keepPageKeys(terminal, alive, leave, keyboard) {
  const mac = onMac();
  terminal.attachCustomKeyEventHandler(event => {
    const action = terminalKeyAction(event, alive(), () => terminal.hasSelection());
    if (event.type === 'keydown' && action === 'leave') {
      event.preventDefault();
      leave();
    }
    if (event.type === 'keydown' && action === 'program' && browserWouldTake(event))
      event.preventDefault();
    const bytes = action === 'program' ? keyEventBytes(event, mac) : null;
    if (bytes !== null && event.type === 'keydown' && !terminal.options.disableStdin) {
      event.preventDefault();
      keyboard.send(bytes);
    }
    return action === 'program' && bytes === null;
  });
}

/**
 * A middle click on `screen` pastes too, where the system does not do it itself.
 * @param {HTMLElement} screen
 * @param {import('@xterm/xterm').Terminal} terminal
 * @param {() => void} focus
 */
export function middleClickPastes(screen, terminal, focus) {
  screen.addEventListener('mousedown', event => {
    if (event.button === 1)
      event.preventDefault();
  });
  screen.addEventListener('auxclick', event => {
    if (event.button !== 1 || !navigator.clipboard?.readText)
      return;
    event.preventDefault();
    focus();
    navigator.clipboard.readText().then(text => terminal.paste(text), () => {});
  });
}
