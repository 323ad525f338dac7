// The page's small rules: the bell's limit, the status in words, the font
// fitted to the window, the scroll that shows the cursor's row, the list
// page's entries, who a key at the terminal is for, the question before the
// page is left, and the keys typed before the terminal is there.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { BellLimit } from '../../../site/src/bell.js';
import { fitFont, smallerFont } from '../../../site/src/font_fit.js';
import { scrollToShow } from '../../../site/src/in_view.js';
import { rowAt } from '../../../site/src/touch_copy.js';
import { Swipe } from '../../../site/src/touch_scroll.js';
import { askBeforeLeaving } from '../../../site/src/leaving.js';
import { chosenProgram, listEntries } from '../../../site/src/list_page.js';
import { lostWords, transcriptText } from '../../../site/src/printed.js';
import { endedText, statusText } from '../../../site/src/status_text.js';
import { terminalKeyAction } from '../../../site/src/terminal_keys.js';
import { typedAheadBytes } from '../../../site/src/typed_ahead.js';

describe('the bell\'s limit', () => {
  test('three rings within a second, then none until the first is a second old', () => {
    const limit = new BellLimit();
    const rang = [0, 100, 200, 300, 999, 1000, 1001, 1002, 1150, 1201, 1300].map(now => limit.allows(now));
    assert.deepEqual(rang, [true, true, true, false, false, false, true, false, true, true, false]);
  });

  test('rings again at once after a pause, never falling silent for longer', () => {
    const limit = new BellLimit();
    for (const now of [0, 1, 2, 3, 4])
      limit.allows(now);
    assert.equal(limit.allows(1500), true);
    assert.equal(limit.allows(1501), true);
    assert.equal(limit.allows(10000), true);
  });
});

describe('the status', () => {
  for (const code of [0, 1, 130])
    test('status ' + code, () => {
      assert.equal(statusText(code), String(code));
      assert.equal(endedText(code), 'Programm beendet, Status ' + code + '. Neu starten: F6, dann Enter.');
      assert.equal(endedText(code, true), 'Programm beendet, Status ' + code + '. Neu starten: Tippen Sie auf „Neu starten“.');
    });
});

describe('the font fit', () => {
  test('half points, and half a point less from the fourth try on, never below 4', () => {
    const cases = [[15, 0.5, 0, 7.5], [15, 0.99, 0, 14.5], [13.5, 0.99, 3, 12.5], [10, 0.9, 5, 8.5], [15, 0.1, 0, 4],
                   [4, 0.5, 4, 4]];
    for (const [size, scale, tries, next] of cases)
      assert.equal(smallerFont(size, scale, tries), next, JSON.stringify([size, scale, tries]));
  });

  const cases = [
    // what, the terminal's size at a font size, the room, the sizes tried
    ['a desktop window: 15, at once', size => [48 * size, 26 * size], [900, 700], [15]],
    ['a phone: down in one step', size => [48 * size, 26 * size], [360, 740], [15, 7.5]],
    ['a terminal that shrinks less than its font: six tries at most', () => [1000, 100], [990, 700],
     [15, 14.5, 14, 13.5, 12.5, 11.5]],
    ['too small a room: 4 is the least', () => [1000, 100], [100, 700], [15, 4, 4, 4, 4, 4]],
    ['the height decides where it is the narrower', size => [10 * size, 40 * size], [1000, 300], [15, 7.5]],
    ['no height to fit (a desktop): the width alone decides', size => [10 * size, 40 * size], [1000, Infinity], [15]],
  ];
  for (const [what, measure, [wide, high], tried] of cases) {
    test(what, () => {
      const sizes = [];
      fitFont(size => {
        sizes.push(size);
        const [width, height] = measure(size);
        return { width, height };
      }, wide, high);
      assert.deepEqual(sizes, tried);
    });
  }
});

test('the scroll that shows the cursor\'s row: none if in view, else just enough, the top of a row taller than the room', () => {
  const cases = [
    // the row's top and bottom, the visible room's, the scroll
    [100, 120, 0, 368, 0],
    [0, 20, 0, 368, 0],
    [476, 496, 0, 368, 128],
    [-30, -10, 0, 368, -30],
    [300, 340, 50, 80, 250],
    [300, 340, 0, 330, 10],
  ];
  for (const [top, bottom, from, to, by] of cases)
    assert.equal(scrollToShow(top, bottom, from, to), by, JSON.stringify([top, bottom, from, to]));
});

test('the row a long press selects: the view\'s row under the finger, in the buffer scrolled back, none beside the rows', () => {
  // y, each row's height, the first row the view shows, the view's rows, the row
  const cases = [[0, 20, 0, 25, 0], [45, 20, 0, 25, 2], [45, 20, 30, 25, 32], [499, 20, 0, 25, 24], [500, 20, 0, 25, null],
                 [-1, 20, 0, 25, null]];
  for (const [y, high, top, rows, row] of cases)
    assert.equal(rowAt(y, high, top, rows), row, JSON.stringify([y, high, top, rows]));
});

test('the list page shows each program\'s description under its name, linked to its page', () => {
  const entries = listEntries([['compass', 'Eine Position steuern.'], ['limit', 'Liest eine Zahl.']]);
  assert.deepEqual(entries, [
    { name: 'compass', href: 'index.html?program=compass', picture: 'screens/compass.png', description: 'Eine Position steuern.' },
    { name: 'limit', href: 'index.html?program=limit', picture: 'screens/limit.png', description: 'Liest eine Zahl.' },
  ]);
});

describe('a key at the terminal', () => {
  const key = (name, modifiers = '') => ({ key: name, ctrlKey: modifiers.includes('C'), metaKey: modifiers.includes('M'),
                                          altKey: modifiers.includes('A'), shiftKey: modifiers.includes('S') });
  const cases = [
    // key, the program alive, a selection, who it is for
    [key('F6'), true, false, 'leave'], [key('F6', 'C'), true, false, 'program'], [key('F6', 'A'), true, false, 'program'],
    [key('c', 'C'), true, true, 'copy'], [key('c', 'M'), true, true, 'copy'], [key('c', 'C'), true, false, 'program'],
    [key('c', 'CA'), true, true, 'program'],
    [key('v', 'C'), true, false, 'browser'], [key('v', 'M'), true, false, 'browser'], [key('v', 'CS'), true, false, 'program'],
    [key('r', 'C'), true, false, 'browser'], [key('l', 'C'), true, false, 'browser'], [key('F5'), true, false, 'browser'],
    [key('ArrowLeft', 'A'), true, false, 'browser'], [key('ArrowLeft', 'CA'), true, false, 'program'],
    [key('ArrowLeft'), true, false, 'program'], [key('Tab'), true, false, 'program'], [key('Tab'), false, false, 'browser'],
    [key('n'), true, false, 'program'], [key('F1'), true, false, 'program'], [key('r'), true, false, 'program'],
  ];
  for (const [pressed, alive, selected, action] of cases) {
    test(JSON.stringify(pressed) + (alive ? '' : ' after the end') + (selected ? ' with a selection' : '') + ': ' + action,
         () => assert.equal(terminalKeyAction(pressed, alive, () => selected), action));
  }
});

describe('leaving the page', () => {
  const leaving = () => ({ prevented: false, returnValue: undefined, preventDefault() { this.prevented = true; } });
  test('while the program runs, the browser is asked to ask, both ways it knows', () => {
    const event = leaving();
    askBeforeLeaving(event, true);
    assert.deepEqual([event.prevented, event.returnValue], [true, '']);
  });
  test('after its end, not', () => {
    const event = leaving();
    askBeforeLeaving(event, false);
    assert.deepEqual([event.prevented, event.returnValue], [false, undefined]);
  });
});

describe('the program ?program= asks for', () => {
  const names = ['compass', 'limit'];
  const cases = [
    // what, asked, the program opened, the name said to be unknown
    ['none: the list', null, null, null],
    ['an empty name: the list, with no word on it', '', null, null],
    ['a name of spaces: the list', '  ', null, null],
    ['a name as it is', 'limit', 'limit', null],
    ['a name in other case', 'Compass', 'compass', null],
    ['all capitals', 'LIMIT', 'limit', null],
    ['a name that is not there', 'nichtda', null, 'nichtda'],
  ];
  for (const [what, asked, known, unknown] of cases)
    test(what, () => assert.deepEqual(chosenProgram(asked, names), { known, unknown }));
});

test('keys typed before the terminal is there: the bytes the terminal would send, or the browser\'s', () => {
  const key = (name, code, chord = {}) => ({ key: name, code, keyCode: 0, isComposing: false, ctrlKey: false,
                                             altKey: false, shiftKey: false, metaKey: false, ...chord });
  const ctrl = { ctrlKey: true }, alt = { altKey: true };
  const cases = [
    // the key, on a Mac or not, its bytes (null: the browser's)
    [key('n', 'KeyN'), false, 'n'], [key('ü', 'BracketLeft'), false, 'ü'], [key(' ', 'Space'), false, ' '],
    [key('Enter', 'Enter'), false, '\r'], [key('Backspace', 'Backspace'), false, '\x7f'],
    [key('ArrowUp', 'ArrowUp'), false, '\x1b[A'], [key('F1', 'F1'), false, '\x1bOP'],
    // as the terminal sends them: the keyboard protocol's events where xterm.js' bytes are ambiguous ...
    [key('Escape', 'Escape'), false, '\x1b[27;1u'], [key('Enter', 'Enter', ctrl), false, '\x1b[13;5u'],
    [key('Backspace', 'Backspace', ctrl), false, '\x1b[127;5u'], [key('c', 'KeyC', ctrl), false, '\x1b[99;5u'],
    [key('r', 'KeyR', alt), false, '\x1b[114::114;3u'], [key('ß', 'Minus', alt), false, '\x1b[223::45;3u'],
    [key('Tab', 'Tab', alt), false, '\x1b[9;3u'],
    // ... xterm's with a modifier ...
    [key('ArrowLeft', 'ArrowLeft', ctrl), false, '\x1b[1;5D'], [key('F1', 'F1', { shiftKey: true }), false, '\x1b[1;2P'],
    [key('F10', 'F10', alt), false, '\x1b[21;3~'],
    // ... and AltGr's and Option's characters as text
    [key('@', 'KeyQ', { ctrlKey: true, altKey: true }), false, '@'], [key('@', 'KeyL', alt), true, '@'],
    [key('a', 'KeyA', { keyCode: 229 }), false, 'a'], [key('Dead', 'BracketRight', { keyCode: 229 }), false, null],
    // the browser's, as at the terminal, and the page's own
    [key('Tab', 'Tab'), false, null], [key('Tab', 'Tab', { shiftKey: true }), false, null], [key('F6', 'F6'), false, null], [key('F5', 'F5'), false, null],
    [key('r', 'KeyR', ctrl), false, null], [key('ArrowLeft', 'ArrowLeft', alt), false, null],
    [key('l', 'KeyL', { metaKey: true }), false, null], [key('Shift', 'ShiftLeft'), false, null],
  ];
  assert.deepEqual(cases.map(([event, mac]) => typedAheadBytes(event, mac)), cases.map(([, , bytes]) => bytes));
});

describe('a swipe over the terminal', () => {
  // Each case: the finger's path after it came down at 0, 0 (rows 10 px high), and the lines scrolled at each point.
  const cases = [
    ['held still within the slop scrolls nothing (a tap, a long press)', [[3, 4], [6, -7]], [0, 0]],
    ['drawn down scrolls back, a line for each row passed, following the finger',
     [[0, 12], [0, 25], [0, 31], [0, 58]], [-1, -1, -1, -2]],
    ['drawn back up scrolls on again', [[0, 30], [0, 5], [0, -21]], [-3, 3, 2]],
    ['sideways first is no swipe, whatever follows', [[15, 2], [15, 60]], [0, 0]],
    ['a slanted but mostly upright path is one', [[-8, -12], [-10, -40]], [1, 3]],
  ];
  for (const [what, path, lines] of cases) {
    test(what, () => {
      const swipe = new Swipe(0, 0, 10);
      assert.deepEqual(path.map(([x, y]) => swipe.to(x, y)), lines);
    });
  }
});

test('the printed transcript: its lines, the blank ones at its end left out, and first a line that says when lines before are gone', () => {
  const buffer = lines => ({ length: lines.length, getLine: y => ({ translateToString: () => lines[y] }) });
  assert.equal(transcriptText(buffer(['a', 'b', '', ''])), 'a\nb');
  assert.equal(transcriptText(buffer(['c', 'd'])), 'c\nd');
  assert.equal(transcriptText(buffer(['c', 'd']), 1025), lostWords(1025) + '\nc\nd');
  assert.match(lostWords(1025), /nicht mehr da.*1025 Zeilen/);
});
