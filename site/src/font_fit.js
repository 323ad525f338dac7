// @ts-check
// The terminal's font as large as lets its 80 columns fit the window's
// width (a phone's too), never larger than on a desktop. The rows are not
// fitted to the height: a zoomed page or a soft keyboard leaves less
// height than 25 rows need, and the page scrolls to the cursor's row
// (in_view.js) rather than shrinking the text the zoom enlarged.

const LARGEST = 15;
const SMALLEST = 4;
const TRIES = 6;

/**
 * The font size to try after one at which the terminal was `scale` times
 * too large (scale < 1), on try number `tries`: half points, the last
 * tries half a point smaller still, since the rows do not shrink in step.
 * @param {number} size
 * @param {number} scale
 * @param {number} tries
 * @returns {number}
 */
export function smallerFont(size, scale, tries) {
  return Math.max(SMALLEST, Math.floor(size * scale * 2) / 2 - (tries > 2 ? 0.5 : 0));
}

/**
 * Tries font sizes from the largest down until the terminal is at most
 * `wide` pixels wide; `tryFont` sets a size and measures the terminal then.
 * @param {(size: number) => number} tryFont
 * @param {number} wide
 */
export function fitFont(tryFont, wide) {
  let size = LARGEST;
  for (let tries = 0; tries < TRIES; ++tries) {
    const scale = wide / tryFont(size);
    if (scale >= 1)
      return;
    size = smallerFont(size, scale, tries);
  }
}

/**
 * The font of `terminal` fitted to the window, `screen` being its frame.
 * @param {import('@xterm/xterm').Terminal} terminal
 * @param {HTMLElement} screen
 */
export function fit(terminal, screen) {
  const padding = 2 * parseFloat(getComputedStyle(screen).paddingLeft);
  const wide = (screen.parentElement?.clientWidth ?? 0) - padding;
  const inner = /** @type {HTMLElement} */ (screen.querySelector('.xterm-screen'));
  // The scrollbar's own room beside the rows (style.css).
  const bar = parseFloat(getComputedStyle(/** @type {HTMLElement} */ (inner.parentElement)).paddingRight);
  fitFont(size => {
    terminal.options.fontSize = size;
    return inner.offsetWidth + bar;
  }, wide);
}
