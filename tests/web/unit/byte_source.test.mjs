// The keyboard's byte source: what is typed, pasted and sent by the key bar
// and the page's own field reaches the program in order, and a new start
// reads none of what was typed before it.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { ByteSource, Keyboard } from '../../../site/src/byte_source.js';

const taken = (source, n = 1 << 20) => [...source.take(n)];
const bytesOf = text => [...Buffer.from(text, 'utf8')];

describe('the byte source', () => {
  test('gives the bytes typed in order, up to n at a time, and none when none wait', () => {
    const source = new ByteSource();
    source.type([1, 2, 3]);
    source.type([4]);
    assert.deepEqual(taken(source, 2), [1, 2]);
    assert.deepEqual(taken(source), [3, 4]);
    assert.deepEqual(taken(source), []);
  });

  test('keeps the order across a paste larger than its room, with bytes not yet taken before it', () => {
    const source = new ByteSource();
    source.type([7, 8, 9]);
    assert.deepEqual(taken(source, 1), [7]);
    const paste = Array.from({ length: 10000 }, (_, i) => i % 251);
    source.type(paste);
    source.type([5]);
    assert.deepEqual(taken(source), [8, 9, ...paste, 5]);
  });

  test('a read waits for the next byte typed, or gives -1 after its timeout', async () => {
    const source = new ByteSource();
    const waiting = source.readByte(-1);
    source.type([65, 66]);
    assert.equal(await waiting, 65);
    assert.equal(await source.readByte(-1), 66);
    assert.equal(await source.readByte(5), -1);
    source.type([67]); // typed after the timeout: kept for the next read, not lost
    assert.equal(await source.readByte(5), 67);
  });
});

describe('the keyboard', () => {
  const cases = [
    // what, how it is sent, the bytes the program reads
    ['typed text as UTF-8', keyboard => keyboard.send('nü€'), bytesOf('nü€')],
    ['a paste of lines, in order', keyboard => keyboard.send('9\r4\rn\r'), bytesOf('9\r4\rn\r')],
    ['the key bar\'s ↓ after typed keys', keyboard => { keyboard.send('n'); keyboard.send('\x1b[B'); }, bytesOf('n\x1b[B')],
    ['binary from the terminal, a byte a character', keyboard => keyboard.sendBinary('\x1b\xff\u0141'), [0x1b, 0xff, 0x41]],
  ];
  for (const [what, send, bytes] of cases) {
    test(what, () => {
      const keyboard = new Keyboard();
      send(keyboard);
      assert.deepEqual(taken(keyboard.source), bytes);
    });
  }

  test('a new start reads nothing typed before it', () => {
    const keyboard = new Keyboard();
    const old = keyboard.source;
    keyboard.send('nnn');
    keyboard.renew();
    keyboard.send('s');
    assert.deepEqual(taken(keyboard.source), bytesOf('s'));
    assert.deepEqual(taken(old), bytesOf('nnn'));
  });
});
