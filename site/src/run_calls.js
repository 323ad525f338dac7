// @ts-check
// The calls a program makes into the page (its Module.pcdialoge) during one
// run: its byte source read, its output held in the sink and flushed before
// it waits for a byte, and the echo of a key shown in the key's own task. A
// run left behind by a new start reads nothing, writes nothing, and waits
// for a byte that never comes.

/** @typedef {import('./byte_source.js').ByteSource} ByteSource */
/** @typedef {import('./output_sink.js').OutputSink} OutputSink */

/**
 * @typedef {object} PageCalls
 * @property {(n: number) => Uint8Array} takeBytes up to n bytes typed ahead, none when none wait
 * @property {(timeout: number) => Promise<number>} readByte the next byte typed, or -1 after timeout ms
 * @property {(bytes: Uint8Array) => void} write held until the program waits or shows
 * @property {(bytes: Uint8Array) => void} show written, and all written so far shown at once
 */

const NONE_TYPED = new Uint8Array(0);

/**
 * The calls of a run that reads `source` and writes to `sink` while `current()`
 * holds; `waiting()` is told each time it waits for a byte, after the flush.
 * @param {{ source: ByteSource, sink: OutputSink, current: () => boolean, waiting: () => void }} run
 * @returns {PageCalls}
 */
export function runCalls({ source, sink, current, waiting }) {
  return {
    takeBytes: n => (current() ? source.take(n) : NONE_TYPED),
    readByte: timeout => {
      if (!current())
        return new Promise(() => {});
      sink.flush();
      waiting();
      return source.readByte(timeout);
    },
    write: bytes => {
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
