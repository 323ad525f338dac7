// @ts-check
// The program's terminal: xterm.js as the PC's text screen (80 by 25, light
// grey on black, in its screen reader mode), what is typed at it sent to
// the keyboard, its cursor blinking by the page's timer, its font fitted.
import { bell } from './bell.js';
import { fit } from './font_fit.js';
import { followCursor } from './in_view.js';
import { copyByLongPress } from './touch_copy.js';
import { scrollBySwipe } from './touch_scroll.js';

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
  Terminal.strings.promptLabel = 'Terminal';
  Terminal.strings.tooMuchOutput = 'Zu viel Ausgabe zum Vorlesen; lesen Sie die Zeilen einzeln.';
  const terminal = new Terminal(TERMINAL_OPTIONS);
  Object.assign(screen, { terminal }); // for whoever reads the screen's history
  terminal.onData(text => keyboard.send(text));
  terminal.onBinary(data => keyboard.sendBinary(data));
  terminal.onBell(bell(screen));
  return terminal;
}

/**
 * Once: the terminal in `screen`, named for the program `name`, its font
 * fitted, its cursor's row kept in view, the focus on it, or on the page's
 * own `field` where there is one.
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
  textarea.setAttribute('aria-describedby', 'way-out');
  silenceOwnLiveRegion(screen);
  keepValueEmpty(textarea);
  blink(terminal, screen);
  fitToWindow(terminal, screen, field !== null);
  followCursor(terminal, screen, document.getElementById('keybar'));
  typeUnkeyedText(terminal, textarea, keyboard);
  if (field) {
    // The page's field has the focus, not the terminal: its cursor is drawn
    // whole, to show where the next character goes. xterm.js draws a cursor
    // only once the terminal has had the focus: it has it for a moment.
    terminal.options.cursorInactiveStyle = 'block';
    textarea.setAttribute('inputmode', 'none');
    screen.append(field);
    screen.addEventListener('click', () => field.focus());
    copyByLongPress(terminal, screen);
    scrollBySwipe(terminal, screen, field, document.getElementById('keybar'));
    terminal.focus();
    field.focus();
  } else {
    terminal.focus();
  }
}

/**
 * xterm.js' own live region stays out of the accessibility tree: it is
 * emptied by the terminal's blur and by each key, stops after 20 lines
 * with words of its own in English, and says the echo of a tablet's keys
 * twice. The page's own region (spoken.js) says the output instead.
 * @param {HTMLElement} screen
 */
function silenceOwnLiveRegion(screen) {
  const own = screen.querySelector('.live-region');
  own?.removeAttribute('aria-live');
  own?.setAttribute('aria-hidden', 'true');
}

/** How long typing pauses before the terminal's text area is emptied, in ms. */
const EMPTIED_AFTER = 500;

/**
 * The terminal's text area keeps no text: a screen reader would read all
 * the keys typed so far as its content. Emptied once typing pauses, and
 * not while a composition is under way. A key typed into the empty area
 * costs the browser's editing more than one after another: emptied after
 * every key, each key's echo came 0.07 ms later.
 * @param {HTMLTextAreaElement} textarea
 */
function keepValueEmpty(textarea) {
  let composing = false;
  /** @type {ReturnType<typeof setTimeout> | undefined} */
  let emptying;
  textarea.addEventListener('compositionstart', () => { composing = true; });
  textarea.addEventListener('compositionend', () => { composing = false; });
  textarea.addEventListener('input', () => {
    clearTimeout(emptying);
    emptying = setTimeout(() => {
      if (!composing)
        textarea.value = '';
    }, EMPTIED_AFTER);
  });
}

/**
 * The font fitted now and whenever the window's width changes; a soft
 * keyboard that comes up changes only its height, and leaves the font as it is.
 * @param {XTerminal} terminal
 * @param {HTMLElement} screen
 * @param {boolean} rowsToo whether the rows fit the height too (phones and tablets, whose
 *   page is not zoomed by the browser's zoom but by the fingers)
 */
function fitToWindow(terminal, screen, rowsToo) {
  fit(terminal, screen, rowsToo);
  let width = window.innerWidth;
  window.addEventListener('resize', () => {
    if (window.innerWidth !== width)
      fit(terminal, screen, rowsToo);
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
 * for the next refresh instead of being drawn at once. Whoever asks for
 * reduced motion gets a cursor that does not blink.
 * @param {XTerminal} terminal
 * @param {HTMLElement} screen
 */
function blink(terminal, screen) {
  /** @type {ReturnType<typeof setInterval> | undefined} */
  let timer;
  const still = matchMedia('(prefers-reduced-motion: reduce)');
  const restart = () => {
    screen.classList.remove('cursor-off');
    clearInterval(timer);
    if (!still.matches)
      timer = setInterval(() => screen.classList.toggle('cursor-off'), 500);
  };
  still.addEventListener('change', restart);
  terminal.onRender(({ start, end }) => {
    const buffer = terminal.buffer.active;
    const row = buffer.baseY + buffer.cursorY - buffer.viewportY;
    if (start <= row && row <= end)
      restart();
  });
  restart();
}
