// @ts-check
// A text field of the page's own for the soft keyboards of phones and
// tablets: what their input events change in it is sent, each character
// once and in order, whatever composing the keyboard does on the way.
import { element } from './dom.js';
import { fieldKeyBytes } from './key_bytes.js';
import { onMac } from './key_events.js';

/** Stands before the caret, so that Backspace always has something to take. */
export const KEEP = ' ';

/**
 * What a change of the field's text from `held` to `now` types: a Backspace
 * for each character taken back, then the text put in (a line break as Enter).
 * @param {string} held
 * @param {string} now
 * @returns {string}
 */
export function typedByChange(held, now) {
  let same = 0;
  while (same < held.length && same < now.length && held[same] === now[same])
    ++same;
  const erased = [...held.slice(same)].length;
  return '\x7f'.repeat(erased) + now.slice(same).replace(/\n/g, '\r');
}

/**
 * What a pasted text types: its characters, each line end as Enter.
 * @param {string} text
 * @returns {string}
 */
export function pastedKeys(text) {
  return text.replace(/\r?\n/g, '\r');
}

/**
 * What an insertion of text at once types where the one-line field would
 * lose its line ends (a keyboard's clipboard strip, a dictation): its lines,
 * each with Enter; null for any other input, which the field's change types.
 * @param {string} inputType
 * @param {string | null | undefined} data
 * @returns {string | null}
 */
export function insertedLines(inputType, data) {
  if (!data || !/[\r\n]/.test(data) || !inputType.startsWith('insert') || inputType === 'insertCompositionText')
    return null;
  return pastedKeys(data);
}

// The field's text as the page last saw it, and whether a composition is under way.
export class FieldText {
  constructor() {
    this.held = KEEP;
    this.composing = false;
  }

  /**
   * What the field's new text `now` types; it is the text seen from then on.
   * @param {string} now
   * @returns {string}
   */
  changed(now) {
    const typed = typedByChange(this.held, now);
    this.held = now;
    return typed;
  }

  /** The field emptied: only what stands before the caret. */
  reset() {
    this.held = KEEP;
  }
}

/**
 * Types the bytes of a key pressed in the field that has any, in place of
 * what the field would do with it (move its caret, say).
 * @param {KeyboardEvent} event
 * @param {(text: string) => void} send
 * @param {boolean} mac whether the system is a Mac, whose Option types characters
 */
export function fieldKey(event, send, mac) {
  const bytes = fieldKeyBytes(event, mac);
  if (bytes === null)
    return;
  event.preventDefault();
  send(bytes);
}

/**
 * Whether the page is used by touch first, and takes a soft keyboard's
 * input in a field of its own: when the primary pointer is a finger and no
 * mouse or touchpad is beside it. A laptop with a touch screen, or a tablet
 * with a mouse, behaves as any laptop (selection by mouse, copy, the wheel).
 * @param {(query: string) => boolean} matches whether a media query holds
 * @returns {boolean}
 */
export function touchFirst(matches) {
  return matches('(pointer: coarse)') && !matches('(any-pointer: fine)');
}

/**
 * @param {boolean} numbers whether the soft keyboard should offer digits first
 * @returns {HTMLInputElement}
 */
function makeField(numbers) {
  const field = element('input', {
    type: 'text', id: 'touch-input', value: KEEP, autocomplete: 'off', spellcheck: false,
    ariaLabel: 'Eingabe für das Programm',
  });
  field.setAttribute('autocorrect', 'off');
  field.setAttribute('autocapitalize', 'off');
  field.setAttribute('enterkeyhint', 'enter');
  if (numbers)
    field.setAttribute('inputmode', 'numeric');
  return field;
}

/**
 * Text with line ends inserted into `field` at once is sent as its lines,
 * in place of the field's one line.
 * @param {HTMLInputElement} field
 * @param {(text: string) => void} send
 */
function keepInsertedLines(field, send) {
  field.addEventListener('beforeinput', event => {
    const lines = event.isComposing ? null
      : insertedLines(event.inputType, event.data ?? event.dataTransfer?.getData('text/plain'));
    if (lines === null)
      return;
    event.preventDefault();
    send(lines);
  });
}

/**
 * The page's own field, which sends what is typed into it; `reset` empties it.
 * @param {(text: string) => void} send
 * @param {boolean} [numbers] whether the program asks for numbers (the numeric keyboard)
 * @returns {{ field: HTMLInputElement, reset: () => void }}
 */
export function touchField(send, numbers = false) {
  const field = makeField(numbers);
  const text = new FieldText();
  const reset = () => {
    text.reset();
    field.value = KEEP;
    field.setSelectionRange(KEEP.length, KEEP.length);
  };
  // Emptied once the keyboard is done with what it changed: an input event
  // that comes with the end of a composition still finds the text it knows.
  /** @type {ReturnType<typeof setTimeout> | undefined} */
  let emptying;
  const changed = () => {
    send(text.changed(field.value));
    if (text.composing)
      return;
    clearTimeout(emptying);
    emptying = setTimeout(() => {
      if (!text.composing)
        reset();
    });
  };
  field.addEventListener('compositionstart', () => { text.composing = true; });
  field.addEventListener('compositionend', () => {
    text.composing = false;
    changed();
  });
  keepInsertedLines(field, send);
  field.addEventListener('input', changed);
  const mac = onMac();
  field.addEventListener('keydown', event => fieldKey(event, send, mac));
  // A one-line field would join pasted lines into one: the text is typed as
  // the terminal types a paste, each line ending in Enter.
  field.addEventListener('paste', event => {
    event.preventDefault();
    send(pastedKeys(event.clipboardData?.getData('text/plain') ?? ''));
  });
  return { field, reset };
}
