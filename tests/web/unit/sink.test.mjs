// The output sink and a run's calls into the page: what the program writes
// reaches the terminal in one write when it waits for a key, the echo of a
// key in the key's own task after all written before it, and a run left
// behind by a new start neither reads nor writes.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { ByteSource } from '../../../site/src/byte_source.js';
import { OutputSink } from '../../../site/src/output_sink.js';
import { runCalls } from '../../../site/src/run_calls.js';

const bytes = text => new Uint8Array(Buffer.from(text, 'utf8'));
const decoded = written => written.map(chunk => Buffer.from(chunk).toString('utf8'));

// A terminal that keeps each write; `log` has the page's events in order.
function fixture(current = () => true) {
  const log = [];
  const terminal = { write: data => log.push('write ' + decoded([data])[0]) };
  const source = new ByteSource();
  const sink = new OutputSink(terminal);
  const calls = runCalls({ source, sink, current, waiting: () => log.push('waiting') });
  return { log, source, sink, calls };
}

describe('the sink', () => {
  test('holds what is written, a copy, and gives it in one write at a flush', () => {
    const { log, sink } = fixture();
    const memory = bytes('Geben Sie ');
    sink.write(memory);
    memory.fill(0); // the program's memory changes after the call
    sink.write(bytes('eine Zahl ein: '));
    assert.deepEqual(log, []);
    sink.flush();
    sink.flush();
    assert.deepEqual(log, ['write Geben Sie eine Zahl ein: ']);
  });

  test('grows for output larger than its room, and drops what it holds at a new start', () => {
    const { log, sink } = fixture();
    const long = 'x'.repeat(100000);
    sink.write(bytes(long));
    sink.write(bytes('!'));
    sink.flush();
    sink.write(bytes('old run'));
    sink.drop();
    sink.write(bytes('new'));
    sink.flush();
    assert.deepEqual(log, ['write ' + long + '!', 'write new']);
  });
});

describe('a run\'s calls', () => {
  test('a wait for a key flushes first, then says it waits, then reads', async () => {
    const { log, source, calls } = fixture();
    calls.write(bytes('Drücken Sie: '));
    const key = calls.readByte(-1);
    assert.deepEqual(log, ['write Drücken Sie: ', 'waiting']);
    source.type([110]);
    assert.equal(await key, 110);
  });

  test('a key typed ahead is taken without a wait and without a flush', () => {
    const { log, source, calls } = fixture();
    source.type([110, 115]);
    calls.write(bytes('held'));
    assert.deepEqual([...calls.takeBytes(8)], [110, 115]);
    assert.deepEqual(log, []);
  });

  test('the echo is shown after all written before it, in one write', () => {
    const { log, calls } = fixture();
    calls.write(bytes('Ihre Position ist 10, 9\r\n'));
    calls.show(bytes('n'));
    calls.write(bytes('after'));
    assert.deepEqual(log, ['write Ihre Position ist 10, 9\r\nn']);
  });

  test('a run left behind reads nothing, writes nothing, and waits for ever', async () => {
    let mine = true;
    const { log, source, calls } = fixture(() => mine);
    source.type([110]);
    mine = false;
    calls.write(bytes('late'));
    calls.show(bytes('echo'));
    assert.deepEqual([...calls.takeBytes(8)], []);
    const never = calls.readByte(0);
    const outcome = await Promise.race([never, new Promise(resolve => setTimeout(() => resolve('still waiting'), 20))]);
    assert.equal(outcome, 'still waiting');
    assert.deepEqual(log, []);
  });
});
