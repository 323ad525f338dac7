// @ts-check
// The terminal's font as large as lets its 80 columns fit the window's
// width (a phone's too), never larger than on a desktop, and on phones and
// tablets its 25 rows the window's height too. On a desktop the rows are
// not fitted to the height: a zoomed page leaves less height than 25 rows
// need, and the page scrolls to the cursor's row (in_view.js) rather than
// shrinking the text the zoom enlarged.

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
 * Tries font sizes from the largest down until the terminal fits `wide` by
 * `high` pixels; `tryFont` sets a size and measures the terminal then.
 * @param {(size: number) => { width: number, height: number }} tryFont
 * @param {number} wide
 * @param {number} high
 */
export function fitFont(tryFont, wide, high) {
  let size = LARGEST;
  for (let tries = 0; tries < TRIES; ++tries) {
    const { width, height } = tryFont(size);
    const scale = Math.min(wide / width, high / height);
    if (scale >= 1)
      return;
    size = smallerFont(size, scale, tries);
  }
}

/**
 * The font of `terminal` fitted to the window, `screen` being its frame,
 * to its height too if `rowsToo`.
 * @param {import('@xterm/xterm').Terminal} terminal
 * @param {HTMLElement} screen
 * @param {boolean} rowsToo
 */
export function fit(terminal, screen, rowsToo) {
  const padding = 2 * parseFloat(getComputedStyle(screen).paddingLeft);
  const wide = (screen.parentElement?.clientWidth ?? 0) - padding;
  const inner = /** @type {HTMLElement} */ (screen.querySelector('.xterm-screen'));
  // The scrollbar's own room beside the rows (style.css).
  const bar = parseFloat(getComputedStyle(/** @type {HTMLElement} */ (inner.parentElement)).paddingRight);
  const high = rowsToo ? window.innerHeight - padding : Infinity;
  fitFont(size => {
    terminal.options.fontSize = size;
    return { width: inner.offsetWidth + bar, height: inner.offsetHeight };
  }, wide, high);
}
