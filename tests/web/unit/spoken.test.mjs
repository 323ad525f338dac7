// What a screen reader is told of a run's output: the words of the output
// without the terminal's controls, each output before a wait said once,
// the echo of a key not said, and nothing of a run before a new start.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { ByteSource } from '../../../site/src/byte_source.js';
import { OutputSink } from '../../../site/src/output_sink.js';
import { runCalls } from '../../../site/src/run_calls.js';
import { Spoken, spokenText } from '../../../site/src/spoken.js';

const bytes = text => new Uint8Array(Buffer.from(text, 'utf8'));

describe('the words of the output', () => {
  const cases = [
    ['a prompt as it is', 'Geben Sie eine Zahl ein: ', 'Geben Sie eine Zahl ein:'],
    ['CR LF as a line break, blank lines out', '\r\nIhre Position ist 10, 10\r\n\r\nDrücken Sie', 'Ihre Position ist 10, 10\nDrücken Sie'],
    ['escape sequences out', '\x1b[?25l\x1b[2J\x1b[1;1HAnfang\x1b7', 'Anfang'],
    ['a Backspace takes back the character before it', 'Zahl: 12\b \b', 'Zahl: 1'],
    ['the bell and other controls out, a tab as a space', '\x07Ton\tda\x00', 'Ton da'],
    ['nothing but controls says nothing', '\x1b[?25h\r\n', ''],
  ];
  for (const [what, output, said] of cases)
    test(what, () => assert.equal(spokenText(output), said));
});

describe('the announcements of a run', () => {
  function fixture() {
    const said = [];
    const spoken = new Spoken(text => said.push(text));
    const sink = new OutputSink({ write: () => {} });
    const calls = runCalls({ source: new ByteSource(), sink, current: () => true, waiting: () => {}, listener: spoken });
    return { said, spoken, calls };
  }

  test('each output is said once when the program waits; the echo of a key is not said', () => {
    const { said, calls } = fixture();
    calls.write(bytes('Geben Sie den Dividend ein: '));
    calls.readByte(-1);
    calls.show(bytes('7'));
    calls.readByte(-1);
    calls.show(bytes('\r\n'));
    calls.write(bytes('Geben Sie den Divisor ein: '));
    calls.readByte(-1);
    calls.readByte(-1); // a wait with nothing new says nothing
    assert.deepEqual(said, ['Geben Sie den Dividend ein:', 'Geben Sie den Divisor ein:']);
  });

  test('the echo of a line typed ahead, held until the next wait, is not said; the answer after it is', () => {
    const { said, calls } = fixture();
    calls.write(bytes('Geben Sie eine Zahl ein: '));
    calls.readByte(-1);
    calls.echo(bytes('150\r\n'));
    calls.write(bytes('Diese Zahl ist grösser als 100\r\n'));
    calls.readByte(-1);
    assert.deepEqual(said, ['Geben Sie eine Zahl ein:', 'Diese Zahl ist grösser als 100']);
  });

  test('a UTF-8 character cut between two writes is said whole; a new start forgets what was held', () => {
    const { said, spoken, calls } = fixture();
    const word = bytes('grösser');
    calls.write(word.subarray(0, 3));
    calls.write(word.subarray(3));
    calls.readByte(-1);
    calls.write(bytes('alt'));
    spoken.forget();
    spoken.say();
    assert.deepEqual(said, ['grösser']);
  });

  test('put off, the texts said go into the region together when it calls back, in order; at the end at once', () => {
    const said = [];
    const callbacks = [];
    const spoken = new Spoken(text => said.push(text), callback => callbacks.push(callback));
    const calls = runCalls({ source: new ByteSource(), sink: new OutputSink({ write: () => {} }), current: () => true,
                             waiting: () => {}, listener: spoken });
    calls.write(bytes('Geben Sie den Dividend ein: '));
    calls.readByte(-1);
    calls.write(bytes('Geben Sie den Divisor ein: '));
    calls.readByte(-1);
    assert.deepEqual([said, callbacks.length], [[], 1]);
    callbacks.shift()();
    assert.deepEqual(said, ['Geben Sie den Dividend ein:', 'Geben Sie den Divisor ein:']);
    calls.write(bytes('Noch einmal? (j/n): '));
    calls.readByte(-1);
    spoken.heard(bytes('Ende'));
    spoken.sayNow();
    callbacks.forEach(callback => callback());
    assert.deepEqual(said.slice(2), ['Noch einmal? (j/n):', 'Ende']);
  });

  test('put off, what a run said before a new start is not said after it', () => {
    const said = [];
    const callbacks = [];
    const spoken = new Spoken(text => said.push(text), callback => callbacks.push(callback));
    spoken.heard(bytes('alt'));
    spoken.say();
    spoken.forget();
    callbacks.forEach(callback => callback());
    assert.deepEqual(said, []);
  });
});

test('of a long output only its end is said, a screen\'s worth and more', () => {
  const said = [];
  const spoken = new Spoken(text => said.push(text));
  for (let turn = 1; turn <= 10000; ++turn)
    spoken.heard(bytes('Der Quotient ist ' + turn + ' , Der Rest ist 0\r\n'));
  spoken.say();
  assert.equal(said.length, 1);
  assert.ok(said[0].length <= 4000 && said[0].length > 25 * 30, String(said[0].length));
  assert.ok(said[0].endsWith('Der Quotient ist 10000 , Der Rest ist 0'));
});
