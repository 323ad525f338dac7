// @ts-check
// What a screen reader says of the program's output: the page's own live
// region, outside the terminal, so that neither the terminal's blur nor a
// key empties it, and with no words of xterm.js' own. Each output the
// program gives before it waits (or at its end) is announced once, as a
// paragraph of its own; the echo of a key the program waited for is not,
// since the screen reader says the key as it is typed.
import { element } from './dom.js';

/** How many announcements the region keeps; older ones are taken out, which is not announced. */
const KEPT = 8;

/**
 * The most of one output that is said, its end: more than a screen reader
 * reads out, and a paste of thousands of lines must not cost its time.
 */
const SAID_AT_MOST = 4000;

/**
 * The words of terminal output: escape sequences and control characters
 * out, a Backspace's "\b \b" taking back the character before it, line
 * ends as line breaks, blank lines and trailing spaces dropped.
 * @param {string} output
 * @returns {string}
 */
export function spokenText(output) {
  const plain = output.replace(/\x1b\[[0-?]*[ -/]*[@-~]/g, '').replace(/\x1b[ -/]*[0-~]?/g, '').replace(/\r\n?/g, '\n');
  let said = '';
  for (const char of plain) {
    if (char === '\b')
      said = said.slice(0, -1);
    else if (char === '\n' || char === '\t' || char >= ' ')
      said += char === '\t' ? ' ' : char;
  }
  return said.split('\n').map(line => line.trimEnd()).filter(line => line.trim() !== '').join('\n');
}

export class Spoken {
  /**
   * @param {(text: string) => void} announce puts a text into the live region
   * @param {(callback: () => void) => void} [later] when the texts said go into the region: at once, unless put off
   */
  constructor(announce, later = callback => callback()) {
    this.announce = announce;
    this.later = later;
    this.decoder = new TextDecoder();
    this.pending = '';
    /** @type {string[]} the texts said and not yet in the region, in order */
    this.queued = [];
  }

  /**
   * Output of the program, to be announced at the next say.
   * @param {Uint8Array} bytes
   */
  heard(bytes) {
    this.pending += this.decoder.decode(bytes, { stream: true });
    if (this.pending.length > 2 * SAID_AT_MOST)
      this.pending = this.pending.slice(-SAID_AT_MOST);
  }

  /**
   * Announces what was heard since the last say, if it has any words, as
   * one text (when `later` calls back, with those said before it).
   */
  say() {
    if (this.queueHeard() && this.queued.length === 1)
      this.later(() => this.announceQueued());
  }

  /** Announces what was heard and all said before it now: at a run's end, before the end is told. */
  sayNow() {
    this.queueHeard();
    this.announceQueued();
  }

  /**
   * What was heard, as one text after those said before it, if it has any words.
   * @returns {boolean} whether it had
   */
  queueHeard() {
    const text = spokenText(this.pending.slice(-SAID_AT_MOST));
    this.pending = '';
    if (text !== '')
      this.queued.push(text);
    return text !== '';
  }

  /** The texts said so far into the region, in order. */
  announceQueued() {
    for (const text of this.queued.splice(0))
      this.announce(text);
  }

  /** A new start: nothing held of the run before is said. */
  forget() {
    this.pending = '';
    this.queued = [];
    this.decoder = new TextDecoder();
  }
}

/**
 * The page's live region for the output, read but not seen, and its
 * announce: each text a paragraph of its own, so that the same prompt
 * twice is said twice.
 * @returns {{ region: HTMLElement, announce: (text: string) => void }}
 */
export function spokenRegion() {
  const region = element('div', { id: 'spoken', className: 'unseen' });
  region.setAttribute('aria-live', 'polite');
  const announce = (/** @type {string} */ text) => {
    region.append(element('p', {}, text));
    while (region.childElementCount > KEPT)
      region.firstElementChild?.remove();
  };
  return { region, announce };
}
