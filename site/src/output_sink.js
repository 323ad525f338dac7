// @ts-check
// The output sink: what the program writes, held until it waits for a key
// or ends (or shows the echo of a key it waited for), and then given to the
// terminal in one write: the terminal's cost is by the write, not by the
// byte. The program runs without a break until then, so no frame could
// show what is held sooner.

/** @typedef {{ write(data: Uint8Array): void }} Written */

export class OutputSink {
  /** @param {Written} terminal */
  constructor(terminal) {
    this.terminal = terminal;
    this.held = new Uint8Array(4096);
    this.used = 0;
  }

  /**
   * Holds a copy of `bytes` (a view of the program's memory).
   * @param {Uint8Array} bytes
   */
  write(bytes) {
    if (this.used + bytes.length > this.held.length) {
      const more = new Uint8Array(Math.max(2 * this.held.length, this.used + bytes.length));
      more.set(this.held.subarray(0, this.used));
      this.held = more;
    }
    this.held.set(bytes, this.used);
    this.used += bytes.length;
  }

  /** Gives all that is held to the terminal in one write; nothing, when nothing is held. */
  flush() {
    if (this.used === 0)
      return;
    const all = this.held.slice(0, this.used);
    this.used = 0;
    if (this.held.length > 65536)
      this.held = new Uint8Array(4096);
    this.terminal.write(all);
  }

  /** Forgets what is held: a new start shows nothing of the run before. */
  drop() {
    this.held = new Uint8Array(4096);
    this.used = 0;
  }
}
