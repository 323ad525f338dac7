// @ts-check
// The keyboard's byte source: the bytes typed at the terminal, pasted, and
// given by the key bar and the page's own field, in the order they came,
// kept until the program reads them (also those typed before it has loaded).

/** @typedef {ReturnType<typeof setTimeout>} Timer */

const encoder = new TextEncoder();

export class ByteSource {
  constructor() {
    this.bytes = new Uint8Array(4096);
    this.head = 0;
    this.tail = 0;
    /** @type {(() => void) | null} */
    this.wake = null;
  }

  /**
   * Keeps `bytes` after those typed before, and wakes a read that waits.
   * @param {ArrayLike<number>} bytes
   */
  type(bytes) {
    if (this.tail + bytes.length > this.bytes.length)
      this.makeRoom(bytes.length);
    this.bytes.set(bytes, this.tail);
    this.tail += bytes.length;
    if (this.wake && this.head < this.tail)
      this.wake();
  }

  /**
   * Keeps text typed, as UTF-8.
   * @param {string} text
   */
  typeText(text) {
    this.type(encoder.encode(text));
  }

  /**
   * Room for `more` bytes after those not yet taken, which move to the front.
   * @param {number} more
   */
  makeRoom(more) {
    const left = this.bytes.subarray(this.head, this.tail);
    const room = new Uint8Array(Math.max(this.bytes.length, 2 * (left.length + more)));
    room.set(left);
    this.bytes = room;
    this.tail = left.length;
    this.head = 0;
  }

  /**
   * Up to n of the bytes typed, none when none are there (a view, to be
   * copied before the next call).
   * @param {number} n
   * @returns {Uint8Array}
   */
  take(n) {
    const taken = this.bytes.subarray(this.head, Math.min(this.tail, this.head + n));
    this.head += taken.length;
    return taken;
  }

  /**
   * A promise of the next byte, or of -1 when none came within timeout ms
   * (never, when timeout is negative).
   * @param {number} timeout
   * @returns {Promise<number>}
   */
  readByte(timeout) {
    if (this.head < this.tail)
      return Promise.resolve(this.take(1)[0]);
    return new Promise(resolve => {
      /** @type {Timer | undefined} */
      let timer;
      this.wake = () => {
        this.wake = null;
        clearTimeout(timer);
        resolve(this.take(1)[0]);
      };
      if (timeout >= 0)
        timer = setTimeout(() => {
          this.wake = null;
          resolve(-1);
        }, timeout);
    });
  }
}

// The page's keyboard: where everything typed goes, into the byte source of
// the run that reads it. A new start gets a source of its own, so that keys
// typed after an end never reach the next run.
export class Keyboard {
  constructor() {
    this.source = new ByteSource();
  }

  /**
   * Text typed (at the terminal, by the key bar, in the page's own field), as UTF-8.
   * @param {string} text
   */
  send(text) {
    this.source.typeText(text);
  }

  /**
   * What the terminal types as binary: one byte per character.
   * @param {string} data
   */
  sendBinary(data) {
    this.source.type(Array.from(data, c => c.charCodeAt(0) & 0xff));
  }

  /** A fresh source for a new start; what was typed into the old one is dropped with it. */
  renew() {
    this.source = new ByteSource();
  }
}
