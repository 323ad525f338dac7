// @ts-check
// The calls a program makes into the page (its Module.pcdialoge) during one
// run: its byte source read, its output held in the sink and flushed before
// it waits for a byte, and the echo of a key shown in the key's own task. A
// run left behind by a new start reads nothing, writes nothing, and waits
// for a byte that never comes. What the program writes is told to the
// screen reader's `listener` too, and said when it waits; the echo of a key
// is not (the screen reader says the key itself).

/** @typedef {import('./byte_source.js').ByteSource} ByteSource */
/** @typedef {import('./output_sink.js').OutputSink} OutputSink */
/** @typedef {{ heard(bytes: Uint8Array): void, say(): void }} Listener what a screen reader is told of the output */

/**
 * @typedef {object} PageCalls
 * @property {(n: number) => Uint8Array} takeBytes up to n bytes typed ahead, none when none wait
 * @property {(timeout: number) => Promise<number>} readByte the next byte typed, or -1 after timeout ms
 * @property {(bytes: Uint8Array) => void} write held until the program waits or shows
 * @property {(bytes: Uint8Array) => void} echo the echo of typed keys: written as write's, never said
 * @property {(bytes: Uint8Array) => void} show written, and all written so far shown at once
 */

const NONE_TYPED = new Uint8Array(0);

const DEAF = { heard: () => {}, say: () => {} };

/**
 * The calls of a run that reads `source` and writes to `sink` while `current()`
 * holds; `waiting()` is told each time it waits for a byte, after the flush.
 * @param {{ source: ByteSource, sink: OutputSink, current: () => boolean, waiting: () => void, listener?: Listener }} run
 * @returns {PageCalls}
 */
export function runCalls({ source, sink, current, waiting, listener = DEAF }) {
  return {
    takeBytes: n => (current() ? source.take(n) : NONE_TYPED),
    readByte: timeout => {
      if (!current())
        return new Promise(() => {});
      sink.flush();
      listener.say();
      waiting();
      return source.readByte(timeout);
    },
    write: bytes => {
      if (!current())
        return;
      sink.write(bytes);
      listener.heard(bytes);
    },
    echo: bytes => {
      if (current())
        sink.write(bytes);
    },
    show: bytes => {
      if (!current())
        return;
      sink.write(bytes);
      sink.flush();
    },
  };
}
