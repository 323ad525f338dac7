// @ts-check
// The terminal's font as large as lets its 80 columns and 25 rows fit the
// window (a phone's too), never larger than on a desktop.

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
 * The font of `terminal` fitted to the window, `screen` being its frame.
 * @param {import('@xterm/xterm').Terminal} terminal
 * @param {HTMLElement} screen
 */
export function fit(terminal, screen) {
  const padding = 2 * parseFloat(getComputedStyle(screen).paddingLeft);
  const wide = (screen.parentElement?.clientWidth ?? 0) - padding;
  const high = window.innerHeight - padding;
  const inner = /** @type {HTMLElement} */ (screen.querySelector('.xterm-screen'));
  fitFont(size => {
    terminal.options.fontSize = size;
    return { width: inner.offsetWidth, height: inner.offsetHeight };
  }, wide, high);
}
