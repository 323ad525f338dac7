// The bytes of the keys that do not come through the terminal: the key
// bar's, with its second row behind a toggle, and those of a tablet's
// keyboard in the page's own field. Each is what the terminal sends for the
// same key: the keyboard protocol's event where xterm.js' bytes would be
// ambiguous, else xterm.js' own.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { toggleRow } from '../../../site/src/key_bar.js';
import { BAR_KEYS, MORE_KEYS, fieldKeyBytes } from '../../../site/src/key_bytes.js';
import { keyEventBytes } from '../../../site/src/key_events.js';
import { fieldKey } from '../../../site/src/touch_field.js';

const TERMINAL = {
  Enter: '\r', Esc: '\x1b[27u', '⌫': '\x7f', '←': '\x1b[D', '↑': '\x1b[A', '↓': '\x1b[B', '→': '\x1b[C', n: 'n', s: 's', o: 'o',
  w: 'w', F1: '\x1bOP', F2: '\x1bOQ', F3: '\x1bOR', F4: '\x1bOS', F5: '\x1b[15~', F6: '\x1b[17~', F7: '\x1b[18~',
  F8: '\x1b[19~', F9: '\x1b[20~', F10: '\x1b[21~', 'Strg+C': '\x03', 'Strg+D': '\x04',
};

test('the key bar: its keys in order, each with the terminal\'s bytes, the signs named for screen readers', () => {
  assert.deepEqual(BAR_KEYS.map(([label]) => label), ['Enter', 'Esc', '⌫', '←', '↑', '↓', '→', 'n', 's', 'o', 'w']);
  assert.deepEqual(MORE_KEYS.map(([label]) => label),
                   ['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'Strg+C', 'Strg+D']);
  for (const [label, bytes] of [...BAR_KEYS, ...MORE_KEYS])
    assert.equal(bytes, TERMINAL[label], label);
  const named = BAR_KEYS.filter(([, , name]) => name).map(([label, , name]) => label + ' ' + name);
  assert.deepEqual(named, ['⌫ Rücktaste', '← Pfeil links', '↑ Pfeil hoch', '↓ Pfeil runter', '→ Pfeil rechts']);
});

test('the toggle opens the second row, says so, and closes it again', () => {
  const row = { hidden: true };
  const toggle = { ariaExpanded: 'false' };
  toggleRow(row, toggle);
  assert.deepEqual([row.hidden, toggle.ariaExpanded], [false, 'true']);
  toggleRow(row, toggle);
  assert.deepEqual([row.hidden, toggle.ariaExpanded], [true, 'false']);
});

describe('a tablet\'s keyboard in the page\'s own field', () => {
  const key = (name, more = {}) => ({ key: name, code: name, keyCode: 0, isComposing: false, ctrlKey: false,
                                      altKey: false, shiftKey: false, metaKey: false, ...more });
  const cases = [
    // the key, its bytes (null: the field leaves it alone)
    [key('Enter'), '\r'], [key('Tab'), '\t'], [key('ArrowUp'), '\x1b[A'],
    [key('ArrowDown'), '\x1b[B'], [key('ArrowRight'), '\x1b[C'], [key('ArrowLeft'), '\x1b[D'], [key('Home'), '\x1b[H'],
    [key('End'), '\x1b[F'], [key('Insert'), '\x1b[2~'], [key('Delete'), '\x1b[3~'], [key('PageUp'), '\x1b[5~'],
    [key('PageDown'), '\x1b[6~'], [key('F1'), '\x1bOP'], [key('F5'), '\x1b[15~'], [key('F9'), '\x1b[20~'],
    [key('F10'), '\x1b[21~'],
    // with a modifier, as xterm.js sends them
    [key('Tab', { shiftKey: true }), '\x1b[Z'], [key('ArrowLeft', { ctrlKey: true }), '\x1b[1;5D'],
    [key('Home', { altKey: true }), '\x1b[1;3H'], [key('F1', { shiftKey: true }), '\x1b[1;2P'],
    [key('Delete', { ctrlKey: true }), '\x1b[3;5~'], [key('Enter', { shiftKey: true }), '\r'],
    // the keyboard protocol's events, as the terminal sends them
    [key('Escape'), '\x1b[27;1u'], [key('Enter', { ctrlKey: true }), '\x1b[13;5u'],
    [key('Backspace', { ctrlKey: true }), '\x1b[127;5u'], [key('Tab', { altKey: true }), '\x1b[9;3u'],
    [key('a', { code: 'KeyA', ctrlKey: true }), '\x1b[97;5u'], [key('C', { code: 'KeyC', ctrlKey: true }), '\x1b[99;5u'],
    [key('x', { code: 'KeyX', altKey: true }), '\x1b[120::120;3u'], [key('1', { code: 'Digit1', ctrlKey: true }), '\x1b[49;5u'],
    // text, which the field's input events type: AltGr's too, on Windows as on Linux
    [key('@', { code: 'KeyQ', ctrlKey: true, altKey: true }), null], [key('@', { code: 'KeyQ' }), null],
    [key('F6'), null], [key('n', { code: 'KeyN' }), null], [key('Backspace'), null],
    [key('Unidentified', { keyCode: 229 }), null], [key('Enter', { keyCode: 229 }), null],
    [key('ArrowLeft', { isComposing: true }), null], [key('constructor'), null], [key('F11'), null],
  ];
  for (const [pressed, bytes] of cases) {
    test(JSON.stringify(pressed) + ': ' + JSON.stringify(bytes), () => {
      assert.equal(fieldKeyBytes(pressed, false), bytes);
      const sent = [];
      const event = { ...pressed, prevented: false, preventDefault() { this.prevented = true; } };
      fieldKey(event, text => sent.push(text), false);
      // A key with bytes is the program's alone: the field does not move its caret or leave.
      assert.deepEqual([sent, event.prevented], bytes === null ? [[], false] : [[bytes], true]);
    });
  }
});

describe('the keys the terminal sends as the keyboard protocol\'s events where CDP cannot press them', () => {
  const key = (name, code, more = {}) => ({ key: name, code, ctrlKey: false, altKey: false, shiftKey: false,
                                            metaKey: false, isComposing: false, keyCode: 0, ...more });
  const cases = [
    // the key, on a Mac or not, its bytes (null: xterm.js sends it)
    [key('@', 'KeyL', { altKey: true }), true, null], // Option types a character on a Mac ...
    [key('l', 'KeyL', { altKey: true }), false, '\x1b[108::108;3u'], // ... and is Alt elsewhere
    [key('@', 'KeyQ', { getModifierState: m => m === 'AltGraph' }), false, null],
    [key('Escape', 'Escape', { isComposing: true }), false, null], // ends a composition
    [key('Enter', 'Enter', { ctrlKey: true, keyCode: 229 }), false, null],
    [key('a', 'KeyA', { metaKey: true }), false, null],
    [key('Escape', 'Escape', { shiftKey: true }), false, '\x1b[27;2u'],
    [key('Tab', 'Tab', { ctrlKey: true }), false, '\x1b[9;5u'], // which Chromium keeps for its tabs
    [key('A', 'KeyA', { ctrlKey: true, shiftKey: true }), false, '\x1b[97;6u'],
    [key('4', 'Numpad4', { altKey: true }), false, '\x1b[57403;3u'], // no key: the PC composed a character
    [key('ArrowLeft', 'Numpad4', { ctrlKey: true }), false, '\x1b[57417;5u'],
    [key('Enter', 'Enter'), false, null], [key('n', 'KeyN'), false, null], [key('F1', 'F1', { ctrlKey: true }), false, null],
    [key(' ', 'Space', { ctrlKey: true }), false, '\x1b[32;5u'], // 32, not xterm.js' NUL: a lone 0 would eat the next key
    [key('PageUp', 'PageUp', { altKey: true }), false, '\x1b[5;3~'], // xterm.js drops the Alt
    [key('PageDown', 'PageDown', { shiftKey: true }), false, '\x1b[6;2~'], // xterm.js scrolls its own lines
    [key('Insert', 'Insert', { ctrlKey: true }), false, '\x1b[2;5~'],
    [key('Insert', 'Insert', { shiftKey: true }), false, '\x1b[2;2~'],
    [key('PageUp', 'PageUp'), false, null], [key('PageUp', 'Numpad9', { altKey: true }), false, '\x1b[57421;3u'],
  ];
  for (const [pressed, mac, bytes] of cases)
    test(`${JSON.stringify(pressed)}${mac ? ' on a Mac' : ''}`, () => assert.equal(keyEventBytes(pressed, mac), bytes));
});
