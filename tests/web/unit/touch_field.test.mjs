// The page's own field for soft keyboards: each change of its text types a
// Backspace for each character taken back and then the text put in, once
// and in order, whatever composing the keyboard does on the way.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { FieldText, KEEP, insertedLines, pastedKeys, touchFirst, typedByChange } from '../../../site/src/touch_field.js';

describe('a change of the field', () => {
  const cases = [
    // what, the text before, the text after, what it types
    ['a character put in', ' ', ' 1', '1'],
    ['a word put in at once', ' ', ' 1509', '1509'],
    ['the last taken back', ' 15', ' 1', '\x7f'],
    ['Backspace on the empty field takes the space before the caret', ' ', '', '\x7f'],
    ['two taken back and others put in', ' 15', ' 109', '\x7f09'],
    ['a word replaced whole', ' nnnn', ' soso', '\x7f\x7f\x7f\x7fsoso'],
    ['a character of two UTF-16 units taken back is one Backspace', ' a😀', ' a', '\x7f'],
    ['a line break is Enter', ' ', ' 7\n', '7\r'],
    ['no change types nothing', ' 12', ' 12', ''],
  ];
  for (const [what, held, now, typed] of cases)
    test(what, () => assert.equal(typedByChange(held, now), typed));
});

describe('the field\'s text through a composition', () => {
  // Each step a new text of the field, or `reset` when the page empties it.
  const typedBy = steps => {
    const text = new FieldText();
    let typed = '';
    for (const step of steps) {
      if (step === 'reset')
        text.reset();
      else
        typed += text.changed(step);
    }
    return typed;
  };
  const cases = [
    ['a word composed letter by letter', [' 1', ' 15', ' 150', ' 1509'], '1509'],
    ['a composition taken back by one, and the word repeated by its end', [' 15', ' 1', ' 109', ' 109'], '15\x7f09'],
    ['single characters, the field emptied after each', [' 1', 'reset', ' 5', 'reset', ' 0'], '150'],
    ['Backspace on the emptied field', [' 1', 'reset', ' 7', 'reset', '', 'reset', ' 50'], '17\x7f50'],
  ];
  for (const [what, steps, typed] of cases)
    test(what, () => assert.equal(typedBy(steps), typed));

  test('starts, and is reset to, what stands before the caret', () => {
    const text = new FieldText();
    assert.equal(text.held, KEEP);
    text.changed(' 12');
    text.reset();
    assert.equal(text.changed(' 3'), '3');
  });
});

describe('touch first, by the pointers there are', () => {
  const cases = [
    // what, the primary pointer coarse, any pointer fine, the page's own field
    ['a phone or tablet', true, false, true],
    ['a tablet with a mouse beside its touch screen', true, true, false],
    ['a laptop with a touch screen: its touchpad is the primary pointer', false, true, false],
    ['a desktop', false, true, false],
  ];
  for (const [what, coarse, fine, field] of cases) {
    test(what, () => {
      const media = { '(pointer: coarse)': coarse, '(any-pointer: fine)': fine };
      assert.equal(touchFirst(query => media[query]), field);
    });
  }
});

test('pasted into the field: lines stay lines, each ending in Enter', () => {
  assert.equal(pastedKeys('17\n5\r\nn\n'), '17\r5\rn\r');
});

describe('text inserted at once', () => {
  const cases = [
    // what, the input's type, its data, what it types (null: the field's change types it)
    ['lines from a keyboard\'s clipboard strip, each with Enter', 'insertText', '20\n6\nj\n', '20\r6\rj\r'],
    ['the last line without its end gets no Enter', 'insertText', '9\r\n4\r\nn', '9\r4\rn'],
    ['a line end alone is Enter', 'insertText', '\n', '\r'],
    ['lines replacing a word (a suggestion)', 'insertReplacementText', 'a\nb', 'a\rb'],
    ['one line is the field\'s own', 'insertText', '150', null],
    ['a composition is the field\'s own, with line ends or not', 'insertCompositionText', 'a\nb', null],
    ['a deletion types nothing here', 'deleteContentBackward', null, null],
  ];
  for (const [what, type, data, typed] of cases)
    test(what, () => assert.equal(insertedLines(type, data), typed));
});
