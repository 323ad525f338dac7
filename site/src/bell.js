// @ts-check
// The bell: a short tone, or a flash of the screen where the page may not
// sound; at most a few a second, however many bells the program writes.

// The bell's limit: at most `most` rings within any `within` ms.
export class BellLimit {
  constructor(most = 3, within = 1000) {
    this.most = most;
    this.within = within;
    /** @type {number[]} */
    this.rings = [];
  }

  /**
   * Whether the bell may ring at `now` (ms); a ring allowed is counted.
   * @param {number} now
   * @returns {boolean}
   */
  allows(now) {
    while (this.rings.length > 0 && now - this.rings[0] > this.within)
      this.rings.shift();
    if (this.rings.length >= this.most)
      return false;
    this.rings.push(now);
    return true;
  }
}

/**
 * The bell of the terminal in `screen`: each ring counted on the screen's
 * data-bells, sounded, or shown as a flash.
 * @param {HTMLElement} screen
 * @returns {() => void}
 */
export function bell(screen) {
  const limit = new BellLimit();
  /** @type {AudioContext | null} */
  let audio = null;
  return () => {
    if (!limit.allows(performance.now()))
      return;
    screen.dataset.bells = String(Number(screen.dataset.bells || 0) + 1);
    try {
      audio = audio || new AudioContext();
    } catch {
      audio = null;
    }
    if (audio && audio.state === 'running')
      tone(audio);
    else
      flash(screen, audio);
  };
}

/**
 * A short tone of 880 Hz.
 * @param {AudioContext} audio
 */
function tone(audio) {
  const oscillator = audio.createOscillator();
  const volume = audio.createGain();
  volume.gain.value = 0.1;
  oscillator.frequency.value = 880;
  oscillator.connect(volume).connect(audio.destination);
  oscillator.start();
  oscillator.stop(audio.currentTime + 0.08);
}

/**
 * The screen flashed, while the page may not sound (and asks to).
 * @param {HTMLElement} screen
 * @param {AudioContext | null} audio
 */
function flash(screen, audio) {
  audio?.resume?.();
  screen.classList.add('flash');
  setTimeout(() => screen.classList.remove('flash'), 120);
}
