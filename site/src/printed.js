// @ts-check
// What a printout of a program's page shows of the run: the whole
// transcript the terminal keeps, the lines scrolled off the screen too, as
// text (dark on white by the print style sheet) in place of the terminal's
// 25 rows, and the end's words below it. The terminal keeps the last
// 1025 lines of a run (25 rows and 1000 scrolled off); of a longer run the
// printout says in its first line that the lines before are gone.
import { element } from './dom.js';

/** @typedef {{ length: number, getLine(y: number): { translateToString(trimRight: boolean): string } | undefined }} Lines */

/**
 * All the lines of `buffer` as one text, blank lines at its end left out;
 * when lines before them are gone, a first line says so.
 * @param {Lines} buffer
 * @param {number | null} [lostBeyond] how many lines the terminal keeps, given when lines before these are gone
 * @returns {string}
 */
export function transcriptText(buffer, lostBeyond = null) {
  const lines = lostBeyond === null ? [] : [lostWords(lostBeyond)];
  for (let y = 0; y < buffer.length; ++y)
    lines.push(buffer.getLine(y)?.translateToString(true) ?? '');
  return lines.join('\n').trimEnd();
}

/**
 * The first line of a printout whose run's beginning is gone.
 * @param {number} kept how many lines the terminal keeps
 * @returns {string}
 */
export function lostWords(kept) {
  return `[Die Zeilen davor sind nicht mehr da: Das Terminal behält nur die letzten ${kept} Zeilen eines Laufs.]`;
}

/**
 * The transcript put after `screen` for printing, made anew whenever the
 * page is about to be printed (the print dialog, or print media). Whether
 * the run's first line is gone is told by a marker on it, which xterm.js
 * drops with the line.
 * @param {import('@xterm/xterm').Terminal} terminal
 * @param {HTMLElement} screen
 * @returns {() => void} to be called once the terminal has been reset for a new run
 */
export function printTranscript(terminal, screen) {
  const printed = element('pre', { id: 'transcript' });
  screen.after(printed);
  const markFirst = () => terminal.registerMarker(-(terminal.buffer.active.baseY + terminal.buffer.active.cursorY));
  let first = markFirst();
  const fill = () => {
    const kept = terminal.rows + (terminal.options.scrollback ?? 0);
    printed.textContent = transcriptText(terminal.buffer.active, first.isDisposed ? kept : null);
  };
  window.addEventListener('beforeprint', fill);
  matchMedia('print').addEventListener('change', event => {
    if (event.matches)
      fill();
  });
  return () => {
    first.dispose();
    first = markFirst();
  };
}
