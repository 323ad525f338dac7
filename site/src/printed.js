// @ts-check
// What a printout of a program's page shows of the run: the whole
// transcript, the lines scrolled off the screen too, as text (dark on white
// by the print style sheet) in place of the terminal's 25 rows.
import { element } from './dom.js';

/** @typedef {{ length: number, getLine(y: number): { translateToString(trimRight: boolean): string } | undefined }} Lines */

/**
 * All the lines of `buffer` as one text, blank lines at its end left out.
 * @param {Lines} buffer
 * @returns {string}
 */
export function transcriptText(buffer) {
  const lines = [];
  for (let y = 0; y < buffer.length; ++y)
    lines.push(buffer.getLine(y)?.translateToString(true) ?? '');
  return lines.join('\n').trimEnd();
}

/**
 * The transcript put after `screen` for printing, made anew whenever the
 * page is about to be printed (the print dialog, or print media).
 * @param {import('@xterm/xterm').Terminal} terminal
 * @param {HTMLElement} screen
 */
export function printTranscript(terminal, screen) {
  const printed = element('pre', { id: 'transcript' });
  screen.after(printed);
  const fill = () => { printed.textContent = transcriptText(terminal.buffer.active); };
  window.addEventListener('beforeprint', fill);
  matchMedia('print').addEventListener('change', event => {
    if (event.matches)
      fill();
  });
}
