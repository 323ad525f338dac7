// @ts-check
// The cursor's row kept where the pupil sees it: the page scrolls to it
// when the rows do not all fit (a zoomed page, a phone turned, a soft
// keyboard up), and the key bar stays at the bottom of what is visible,
// which a soft keyboard shrinks (the visual viewport) while the window
// itself may keep its height.

/** @typedef {import('@xterm/xterm').Terminal} XTerminal */

/**
 * How far to scroll down (up, if negative) so that the span from `top` to
 * `bottom` lies within `from` to `to`; 0 if it does. A span taller than
 * the room shows its top.
 * @param {number} top
 * @param {number} bottom
 * @param {number} from
 * @param {number} to
 * @returns {number}
 */
export function scrollToShow(top, bottom, from, to) {
  if (top < from)
    return top - from;
  if (bottom > to)
    return Math.min(bottom - to, top - from);
  return 0;
}

/**
 * The key bar at the bottom of the visible part of the window: the height
 * below it that a soft keyboard covers, for style.css's sticky key bar.
 * @param {VisualViewport} visible
 */
function keepBarAboveKeyboard(visible) {
  const covered = Math.max(0, window.innerHeight - visible.offsetTop - visible.height);
  document.documentElement.style.setProperty('--covered', covered + 'px');
}

/**
 * The page scrolled so that the cursor's row of `terminal` (in `screen`)
 * is in view above the key bar `bar` (if any): whenever the cursor moves to
 * another row, output scrolls the rows, and the visible part of the window
 * changes its size. A pupil who scrolls the page to read the help is left
 * there until the program writes again.
 * @param {XTerminal} terminal
 * @param {HTMLElement} screen
 * @param {HTMLElement | null} bar
 */
export function followCursor(terminal, screen, bar) {
  const visible = window.visualViewport;
  const rows = /** @type {HTMLElement} */ (screen.querySelector('.xterm-screen'));
  const show = () => {
    if (!visible || visible.scale > 1.01)
      return; // a pinch-zoomed page is where the pupil moved it
    const buffer = terminal.buffer.active;
    const frame = rows.getBoundingClientRect();
    const high = frame.height / terminal.rows;
    const top = frame.top + (buffer.baseY + buffer.cursorY - buffer.viewportY) * high;
    const barHigh = bar ? bar.getBoundingClientRect().height : 0;
    const by = scrollToShow(top, top + high, visible.offsetTop, visible.offsetTop + visible.height - barHigh);
    if (by !== 0)
      window.scrollBy(0, by);
  };
  // Measured in a task of its own after the frame that draws the row (the
  // render is that frame's), when the page's layout is done: measured in the
  // render, the layout was worked out then, ahead of drawing the frame (about
  // 0.06 ms of each key's echo in compass, whose answers move the row).
  let row = -1;
  let measuring = false;
  terminal.onRender(() => {
    const buffer = terminal.buffer.active;
    const now = buffer.baseY + buffer.cursorY;
    if (now !== row && !measuring) {
      measuring = true;
      setTimeout(() => {
        measuring = false;
        show();
      });
    }
    row = now;
  });
  if (!visible)
    return;
  keepBarAboveKeyboard(visible);
  visible.addEventListener('resize', () => {
    keepBarAboveKeyboard(visible);
    show();
  });
  visible.addEventListener('scroll', () => keepBarAboveKeyboard(visible));
}
