// @ts-check
// What a screen reader says of the program's output: the page's own live
// region, outside the terminal, so that neither the terminal's blur nor a
// key empties it, and with no words of xterm.js' own. Each output the
// program gives before it waits (or at its end) is announced once, as a
// paragraph of its own; the echo of typed keys (its own call) is not,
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
    /** @type {Uint8Array[]} copies of the output heard since the last say */
    this.heardChunks = [];
    this.heardLength = 0;
    /**
     * The outputs said and not yet in the region, in order: made into words
     * only then, so that a key's own task does no more than keep them.
     * @type {Uint8Array[][]}
     */
    this.queued = [];
  }

  /**
   * Output of the program, to be announced at the next say; of a long one
   * only the end is kept (a character is 4 bytes at most).
   * @param {Uint8Array} bytes
   */
  heard(bytes) {
    this.heardChunks.push(bytes.slice());
    this.heardLength += bytes.length;
    while (this.heardLength - this.heardChunks[0].length > 4 * SAID_AT_MOST)
      this.heardLength -= this.heardChunks.shift()?.length ?? 0;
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
   * What was heard, as one output after those said before it, if anything was.
   * @returns {boolean} whether it was
   */
  queueHeard() {
    if (this.heardChunks.length === 0)
      return false;
    this.queued.push(this.heardChunks);
    this.heardChunks = [];
    this.heardLength = 0;
    return true;
  }

  /** The outputs said so far into the region, in order, each that has words a text of its own. */
  announceQueued() {
    for (const chunks of this.queued.splice(0)) {
      const output = chunks.map(chunk => this.decoder.decode(chunk, { stream: true })).join('');
      const text = spokenText(output.slice(-SAID_AT_MOST));
      if (text !== '')
        this.announce(text);
    }
  }

  /** A new start: nothing held of the run before is said. */
  forget() {
    this.heardChunks = [];
    this.heardLength = 0;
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
