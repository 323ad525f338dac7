// @ts-check
// One run of a program: its instance (the WebAssembly compiled and its
// static objects made), its calls into the page, and its end. Every end
// comes through quit: the return from main, which the page follows with
// exit, and exit called within the program.

/** @typedef {import('./run_calls.js').PageCalls} PageCalls */
/** @typedef {PageCalls & { ended: (code: number) => void }} ProgramCalls */
/**
 * @typedef {object} Program
 * @property {ProgramCalls} calls set by the run that takes the instance, before main
 * @property {(name: string, returns: string, types: string[], values: unknown[], options: { async: boolean })
 *   => Promise<number>} ccall main run, by Asyncify a promise of its status
 * @property {(code: number) => void} _exit
 * @property {() => void} _pcdialoge_page_flush writes out what the program still holds
 */

/**
 * A new instance of the program whose script is loaded (its factory createProgram).
 * @returns {Promise<Program>}
 */
export function instance() {
  /** @type {{ calls?: ProgramCalls } & Record<string, unknown>} */
  const program = {
    pcdialoge: {
      takeBytes: (/** @type {number} */ n) => program.calls?.takeBytes(n),
      readByte: (/** @type {number} */ timeout) => program.calls?.readByte(timeout),
      write: (/** @type {Uint8Array} */ bytes) => program.calls?.write(bytes),
      echo: (/** @type {Uint8Array} */ bytes) => program.calls?.echo(bytes),
      show: (/** @type {Uint8Array} */ bytes) => program.calls?.show(bytes),
    },
    quit: (/** @type {number} */ code, /** @type {unknown} */ thrown) => {
      program.calls?.ended(code);
      throw thrown;
    },
    print: (/** @type {string} */ text) => console.log(text),
    printErr: (/** @type {string} */ text) => console.error(text),
  };
  return createProgram(program);
}

/**
 * Runs main in the instance `made` with `calls`; `ended` is told the status
 * once the program has written out what it held, and `begun` is called as
 * soon as main first gives way (it waits, or it has ended).
 * @param {Promise<Program>} made
 * @param {PageCalls} calls
 * @param {(code: number) => void} ended
 * @param {() => void} begun
 * @returns {Promise<void>}
 */
export function startRun(made, calls, ended, begun) {
  return made.then(program => {
    program.calls = {
      ...calls,
      ended: code => {
        program._pcdialoge_page_flush();
        ended(code);
      },
    };
    let ran;
    try {
      ran = program.ccall('main', 'number', [], [], { async: true });
    } finally {
      begun();
    }
    return ran.then(code => program._exit(code)).catch(thrown => {
      if (thrown.name !== 'ExitStatus')
        throw thrown;
    });
  });
}
