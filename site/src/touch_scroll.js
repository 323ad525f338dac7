// @ts-check
// Scrolling back by touch: a finger drawn up or down over the terminal moves
// its rows line by line, following the finger, and the page stays where it
// is meanwhile. xterm.js scrolls by touch only at its narrow scrollbar. A
// tap (the soft keyboard) and a long press (copy, touch_copy.js) are the
// finger held still, which this leaves alone; typing goes back to the end.

/** @typedef {import('@xterm/xterm').Terminal} XTerminal */

/** How far a finger moves, in CSS pixels, before it is a swipe rather than a tap or a long press. */
export const SWIPE = 10;

// One finger's swipe: whether it is one yet, and how many lines it has moved.
export class Swipe {
  /**
   * @param {number} x where the finger came down
   * @param {number} y
   * @param {number} high the height of a row
   */
  constructor(x, y, high) {
    this.x = x;
    this.y = y;
    this.high = high;
    /** Whether the finger moves up or down: 'swipe'; sideways: 'other'; not yet far: 'still'. */
    this.kind = 'still';
    this.moved = 0;
  }

  /**
   * The lines to scroll for the finger now at `x`, `y`, since the last
   * call: positive when it went up (towards the end), negative down (back).
   * @param {number} x
   * @param {number} y
   * @returns {number}
   */
  to(x, y) {
    if (this.kind === 'still' && Math.hypot(x - this.x, y - this.y) > SWIPE)
      this.kind = Math.abs(y - this.y) >= Math.abs(x - this.x) ? 'swipe' : 'other';
    if (this.kind !== 'swipe' || !(this.high > 0))
      return 0;
    const lines = Math.trunc((this.y - y) / this.high);
    const by = lines - this.moved;
    this.moved = lines;
    return by;
  }
}

/**
 * A vertical swipe over `screen` scrolls `terminal`'s rows (not while the
 * page is pinch-zoomed: the fingers move the zoomed page then), and what is
 * typed into the page's `field` or by the `bar`'s keys goes back to the end.
 * The swipe's moves are the page's, by style.css's touch-action on
 * `.swipe-scrolls`; a touchmove is held back too, for browsers without it.
 * @param {XTerminal} terminal
 * @param {HTMLElement} screen
 * @param {HTMLElement} field
 * @param {HTMLElement | null} bar
 */
export function scrollBySwipe(terminal, screen, field, bar) {
  const rows = /** @type {HTMLElement} */ (screen.querySelector('.xterm-screen'));
  const visible = window.visualViewport;
  const zoomed = () => (visible ? visible.scale > 1.01 : false);
  const mark = () => screen.classList.toggle('swipe-scrolls', !zoomed());
  mark();
  visible?.addEventListener('resize', mark);
  /** @type {Swipe | null} */
  let swipe = null;
  screen.addEventListener('pointerdown', event => {
    if (event.pointerType !== 'touch' || !event.isPrimary || zoomed())
      return;
    // One read of the rows' height for each finger put down, none for a key or an output.
    swipe = new Swipe(event.clientX, event.clientY, rows.getBoundingClientRect().height / terminal.rows);
  });
  screen.addEventListener('pointermove', event => {
    if (!swipe || !event.isPrimary)
      return;
    const by = swipe.to(event.clientX, event.clientY);
    if (by !== 0)
      terminal.scrollLines(by);
  });
  const lifted = () => { swipe = null; };
  screen.addEventListener('pointerup', lifted);
  screen.addEventListener('pointercancel', lifted);
  screen.addEventListener('touchmove', event => {
    if (swipe?.kind === 'swipe' && event.touches.length === 1 && event.cancelable)
      event.preventDefault();
  }, { passive: false });
  const toEnd = () => {
    const buffer = terminal.buffer.active;
    if (buffer.viewportY !== buffer.baseY)
      terminal.scrollToBottom();
  };
  field.addEventListener('beforeinput', toEnd);
  field.addEventListener('keydown', toEnd);
  bar?.addEventListener('click', toEnd);
}
