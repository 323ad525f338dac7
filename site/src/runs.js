// @ts-check
// The runs of a program at its terminal: the first as soon as the program
// and the terminal are there, then one for each new start. Each run is an
// instance of its own; one left behind by a new start waits for a key that
// never comes, and is dropped with all it holds.
import { OutputSink } from './output_sink.js';
import { instance, startRun } from './run.js';
import { runCalls } from './run_calls.js';
import { Spoken } from './spoken.js';
import { endedText, statusText } from './status_text.js';

/** @typedef {import('@xterm/xterm').Terminal} XTerminal */
/** @typedef {import('./byte_source.js').Keyboard} Keyboard */
/** @typedef {import('./run.js').Program} Program */
/** @typedef {{ status: HTMLElement, ended: HTMLElement, again: HTMLButtonElement, announce: (text: string) => void, touch: boolean }} Controls */

/**
 * Calls `callback` once `terminal` has drawn all it was given, after the
 * frame that draws it. A change of the page made before that frame (the
 * live region's, say) has its style and layout worked out ahead of the
 * frame, in the key's own task, where the terminal's text area asks for
 * them as it takes the key's character: a key's echo came a third of a
 * millisecond later for it. Made after the frame, it costs that frame nothing.
 * @param {XTerminal} terminal
 * @param {() => void} callback
 */
export function afterShown(terminal, callback) {
  terminal.write('', () => requestAnimationFrame(() => setTimeout(callback)));
}

export class Runs {
  /**
   * @param {XTerminal} terminal
   * @param {Keyboard} keyboard
   * @param {Controls} controls where the end is told, the new start, and where a screen reader is told the output
   * @param {() => void} waiting told whenever a run waits for a byte, and at its end
   * @param {() => void} begin told once the terminal has taken in what a run wrote before it first gave way
   */
  constructor(terminal, keyboard, controls, waiting, begin) {
    this.terminal = terminal;
    this.keyboard = keyboard;
    this.controls = controls;
    this.waiting = waiting;
    this.begin = begin;
    this.spoken = new Spoken(controls.announce, said => afterShown(terminal, said));
    this.sink = new OutputSink(terminal);
    this.number = 0;
    this.alive = false;
  }

  /**
   * A new run, in the instance `made` (a new one unless given).
   * @param {Promise<Program>} [made]
   */
  start(made = instance()) {
    const mine = ++this.number;
    const current = () => mine === this.number;
    this.alive = true;
    this.controls.status.textContent = '';
    this.controls.ended.textContent = '';
    this.terminal.options.disableStdin = false;
    const calls = runCalls({ source: this.keyboard.source, sink: this.sink, current, waiting: this.waiting,
                             listener: this.spoken });
    startRun(made, calls, code => this.finish(code, current), () => this.terminal.write('', this.begin));
  }

  /**
   * Once the terminal shows all that the program wrote: the cursor off, no
   * more input, the last output said and then the status in words. The
   * focus stays where it is: a move would cut short what a screen reader
   * says, and a key still held or pressed again (a second Enter) would press
   * "Neu starten" and wipe the run's transcript.
   * @param {number} code
   * @param {() => boolean} current whether the run that ended is still the page's
   */
  finish(code, current) {
    if (!current())
      return;
    this.alive = false;
    this.waiting();
    this.sink.flush();
    this.spoken.sayNow();
    this.terminal.options.disableStdin = true;
    this.terminal.write('\x1b[?25l', () => requestAnimationFrame(() => {
      if (!current())
        return;
      this.controls.status.textContent = statusText(code);
      this.controls.ended.textContent = endedText(code, this.controls.touch);
    }));
  }

  /**
   * A new start: nothing kept of the run before (typed, held or shown),
   * the page's own field emptied, the focus on the terminal.
   * @param {() => void} resetField
   * @param {() => void} focus
   */
  restart(resetField, focus) {
    this.keyboard.renew();
    this.sink.drop();
    this.spoken.forget();
    this.terminal.reset();
    resetField();
    focus();
    this.start();
  }
}
