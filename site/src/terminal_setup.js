// @ts-check
// The program's terminal: xterm.js as the PC's text screen (80 by 25, light
// grey on black, in its screen reader mode), what is typed at it sent to
// the keyboard, its cursor blinking by the page's timer, its font fitted.
import { bell } from './bell.js';
import { fit } from './font_fit.js';

/** @typedef {import('@xterm/xterm').Terminal} XTerminal */
/** @typedef {import('./byte_source.js').Keyboard} Keyboard */

/** The terminal's options: the PC's screen, and the cursor blinking by the page's own timer (see blink), not by xterm.js'. */
export const TERMINAL_OPTIONS = {
  cols: 80, rows: 25, scrollback: 1000, cursorBlink: false, fontFamily: 'monospace', fontSize: 15,
  screenReaderMode: true, theme: { foreground: '#aaaaaa', background: '#000000', cursor: '#aaaaaa' },
};

/**
 * A terminal for `screen`, not yet opened; what is typed at it goes to `keyboard`.
 * @param {HTMLElement} screen
 * @param {Keyboard} keyboard
 * @returns {XTerminal}
 */
export function makeTerminal(screen, keyboard) {
  const terminal = new Terminal(TERMINAL_OPTIONS);
  Object.assign(screen, { terminal }); // for whoever reads the screen's history
  terminal.onData(text => keyboard.send(text));
  terminal.onBinary(data => keyboard.sendBinary(data));
  terminal.onBell(bell(screen));
  return terminal;
}

/**
 * Once: the terminal in `screen`, named for the program `name`, its font
 * fitted, the focus on it, or on the page's own `field` where there is one.
 * @param {XTerminal} terminal
 * @param {HTMLElement} screen
 * @param {string} name
 * @param {HTMLInputElement | null} field
 * @param {Keyboard} keyboard
 */
export function openTerminal(terminal, screen, name, field, keyboard) {
  if (terminal.element)
    return;
  terminal.open(screen);
  const textarea = /** @type {HTMLTextAreaElement} */ (terminal.textarea);
  textarea.setAttribute('aria-label', 'Terminal von ' + name);
  blink(terminal, screen);
  fitToWindow(terminal, screen);
  typeUnkeyedText(terminal, textarea, keyboard);
  if (field) {
    textarea.setAttribute('inputmode', 'none');
    screen.append(field);
    screen.addEventListener('click', () => field.focus());
    field.focus();
  } else {
    terminal.focus();
  }
}

/**
 * The font fitted now and whenever the window's width changes; a soft
 * keyboard that comes up changes only its height, and leaves the font as it is.
 * @param {XTerminal} terminal
 * @param {HTMLElement} screen
 */
function fitToWindow(terminal, screen) {
  fit(terminal, screen);
  let width = window.innerWidth;
  window.addEventListener('resize', () => {
    if (window.innerWidth !== width)
      fit(terminal, screen);
    width = window.innerWidth;
  });
}

/**
 * In its screen reader mode xterm.js leaves text that comes without a key
 * press (an emoji picker, a character the system inserts) to the page: it
 * is typed as xterm.js would type it.
 * @param {XTerminal} terminal
 * @param {HTMLTextAreaElement} textarea
 * @param {Keyboard} keyboard
 */
function typeUnkeyedText(terminal, textarea, keyboard) {
  let keyHeld = false;
  textarea.addEventListener('keydown', () => { keyHeld = true; });
  textarea.addEventListener('keyup', () => { keyHeld = false; });
  textarea.addEventListener('input', event => {
    const input = /** @type {InputEvent} */ (event);
    if (input.inputType === 'insertText' && input.data && !input.isComposing && !keyHeld && !terminal.options.disableStdin)
      keyboard.send(input.data);
  });
}

/**
 * The cursor blinks as xterm.js' own blinking cursor does (half a second
 * shown, half a second not, shown anew whenever its row is drawn), by a
 * timer: xterm.js blinks it by a CSS animation, for which the browser makes
 * a frame at every refresh of the display, and the echo of a key then waits
 * for the next refresh instead of being drawn at once.
 * @param {XTerminal} terminal
 * @param {HTMLElement} screen
 */
function blink(terminal, screen) {
  /** @type {ReturnType<typeof setInterval> | undefined} */
  let timer;
  const restart = () => {
    screen.classList.remove('cursor-off');
    clearInterval(timer);
    timer = setInterval(() => screen.classList.toggle('cursor-off'), 500);
  };
  terminal.onRender(({ start, end }) => {
    const buffer = terminal.buffer.active;
    const row = buffer.baseY + buffer.cursorY - buffer.viewportY;
    if (start <= row && row <= end)
      restart();
  });
  restart();
}
