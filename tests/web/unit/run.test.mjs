// One run of a program and the runs at one terminal, with a program and a
// terminal made up for the test: the calls a run gives its instance, its
// end told after what the program held, the end shown, and a new start
// that takes none of the keys typed after the last end.
import assert from 'node:assert/strict';
import { afterEach, beforeEach, describe, test } from 'node:test';
import { Keyboard } from '../../../site/src/byte_source.js';
import { instance, startRun } from '../../../site/src/run.js';
import { Runs } from '../../../site/src/runs.js';

const bytes = text => new Uint8Array(Buffer.from(text, 'utf8'));
const text = data => Buffer.from(data).toString('utf8');
const settled = () => new Promise(resolve => setTimeout(resolve));

// A program's instance as createProgram makes it: main waits for ever
// unless `main` says otherwise; everything the page does with it is logged.
function madeUp(log, main = () => new Promise(() => {})) {
  return module => Promise.resolve(Object.assign(module, {
    ccall: (name, ...rest) => {
      log.push('ccall ' + name);
      return main(module, ...rest);
    },
    _exit: code => {
      log.push('exit ' + code);
      module.quit(code, Object.assign(new Error('exit'), { name: 'ExitStatus' }));
    },
    _pcdialoge_page_flush: () => module.pcdialoge.write(bytes('[held]')),
  }));
}

function madeUpTerminal(log) {
  return {
    options: {},
    write: (data, done) => {
      log.push('write ' + text(typeof data === 'string' ? Buffer.from(data) : data));
      done?.();
    },
    reset: () => log.push('reset'),
  };
}

const controls = log => ({ status: { textContent: 'x' }, ended: { textContent: 'x' }, again: { focus: () => log.push('focus again') },
                           announce: said => log.push('said ' + said) });

let log;
beforeEach(() => {
  log = [];
  globalThis.requestAnimationFrame = callback => setTimeout(callback);
  globalThis.createProgram = madeUp(log);
});
afterEach(() => {
  delete globalThis.requestAnimationFrame;
  delete globalThis.createProgram;
});

describe('one run', () => {
  test('the instance\'s calls go to the run\'s; its end comes after what it held, and the error of the end is thrown on', async () => {
    const program = await instance();
    const calls = { takeBytes: n => bytes('t' + n), readByte: t => 'read ' + t, write: b => log.push('write ' + text(b)),
                    show: b => log.push('show ' + text(b)) };
    startRun(Promise.resolve(program), calls, code => log.push('ended ' + code), () => log.push('begun'));
    await settled();
    assert.equal(text(program.pcdialoge.takeBytes(3)), 't3');
    assert.equal(program.pcdialoge.readByte(50), 'read 50');
    program.pcdialoge.show(bytes('n'));
    const end = new Error('end');
    assert.throws(() => program.quit(1, end), error => error === end);
    assert.deepEqual(log, ['ccall main', 'begun', 'show n', 'write [held]', 'ended 1']);
  });

  test('a main that returns ends by exit; the ExitStatus thrown is the end, not an error', async () => {
    globalThis.createProgram = madeUp(log, () => Promise.resolve(0));
    const calls = { takeBytes: () => bytes(''), readByte: () => 0, write: b => log.push('write ' + text(b)), show: () => {} };
    await startRun(instance(), calls, code => log.push('ended ' + code), () => log.push('begun'));
    assert.deepEqual(log, ['ccall main', 'begun', 'exit 0', 'write [held]', 'ended 0']);
  });

  test('begun even when main throws at once, and the error reaches the page', async () => {
    globalThis.createProgram = madeUp(log, () => { throw new Error('trap'); });
    const calls = { takeBytes: () => bytes(''), readByte: () => 0, write: () => {}, show: () => {} };
    await assert.rejects(startRun(instance(), calls, () => {}, () => log.push('begun')), /trap/);
    assert.deepEqual(log, ['ccall main', 'begun']);
  });
});

describe('the runs at one terminal', () => {
  const programs = [];
  beforeEach(() => {
    programs.length = 0;
    const make = madeUp(log);
    globalThis.createProgram = module => make(module).then(program => (programs.push(program), program));
  });

  function started() {
    const keyboard = new Keyboard();
    const shown = controls(log);
    const runs = new Runs(madeUpTerminal(log), keyboard, shown, () => log.push('waiting'), () => log.push('begin'));
    runs.start();
    return { keyboard, shown, runs };
  }

  test('the first output and the begin, in the task that ran main', async () => {
    started();
    await settled();
    assert.deepEqual(log, ['ccall main', 'write ', 'begin']);
  });

  test('the end: what was held first, said, then the cursor hidden, input off, the status in words, the focus left alone',
       async () => {
    const { runs, shown } = started();
    await settled();
    log.length = 0;
    programs[0].pcdialoge.write(bytes('Ende'));
    assert.throws(() => programs[0].quit(130, new Error('end')));
    await settled();
    assert.deepEqual(log, ['waiting', 'write Ende[held]', 'said Ende[held]', 'write \x1b[?25l']);
    assert.deepEqual([runs.alive, runs.terminal.options.disableStdin], [false, true]);
    assert.deepEqual([shown.status.textContent, shown.ended.textContent], ['130', 'Programm beendet, Status 130. Neu starten: F6, dann Enter.']);
  });

  test('a new start takes none of the keys typed after the end, and the old run is cut off', async () => {
    const { runs, keyboard, shown } = started();
    await settled();
    keyboard.send('n');
    assert.equal(text(programs[0].pcdialoge.takeBytes(8)), 'n');
    assert.throws(() => programs[0].quit(0, new Error('end')));
    keyboard.send('s'); // the key bar still sends after the end
    runs.restart(() => log.push('field reset'), () => log.push('focus'));
    assert.deepEqual([shown.status.textContent, shown.ended.textContent, runs.alive], ['', '', true]);
    await settled();
    keyboard.send('o');
    assert.equal(text(programs[1].pcdialoge.takeBytes(8)), 'o');
    assert.equal(programs[0].pcdialoge.takeBytes(8).length, 0);
    log.length = 0;
    programs[0].pcdialoge.show(bytes('old'));
    assert.throws(() => programs[0].quit(1, new Error('end')));
    await settled();
    assert.deepEqual(log, [], 'the old run shows nothing and tells no end');
    assert.equal(runs.alive, true);
  });
});
