// Pages of one's own programs, made out of the tree with the unpacked web
// development kit, in headless Chromium from the file system and from a
// static server: the bytes written and the screen as a Linux terminal shows
// them, and the status at each end.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { after, before, describe, test } = require('node:test');
const { PROGRAMS, launch, close, serve, rows, until, waitFor, status, done } = require('./browser.cjs');
const { SOURCE, run, unpackKit, buildPage, filesBelow, installNative, buildNative, atPty } = require('./kit.cjs');

const SITE = process.env.SITE_DIR;

// What the two programs write for the keys given, as a terminal in line
// mode shows it: the typed line echoed, Enter as CR LF.
const EINMALEINS = {
  target: 'einmaleins', source: path.join(SOURCE, 'example'), title: 'Einmaleins',
  keys: [['Welche Reihe des Einmaleins?', '7\r'], ['Möchten Sie noch eine Reihe (j/n)?', 'n\r']],
  written: 'Welche Reihe des Einmaleins? 7\r\n' +
           Array.from({ length: 10 }, (_, i) => `${i + 1} mal 7 ist ${7 * (i + 1)}\r\n`).join('') +
           'Möchten Sie noch eine Reihe (j/n)? n\r\nAuf Wiedersehen\r\n',
  status: '0',
};
const TASTENZEILE = {
  target: 'tastenzeile', source: path.join(__dirname, 'own_program'), title: 'Taste & <Zeile> "Alter" \'s\'',
  keys: [['Weiter mit einer Taste:', 'x'], ['Ihr Alter:', '42\r'], ['Ende mit j oder n:', 'n']],
  written: 'Weiter mit einer Taste: x\r\nIhr Alter: 42\r\nTaste 120, Alter 42\r\nEnde mit j oder n: n\r\n' +
           'Auf Wiedersehen\r\n',
  status: '5',
};

let browser;
let scratch;
let kit;
const pages = {};
before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pcdialoge-kit-'));
  kit = unpackKit(scratch);
  for (const own of [EINMALEINS, TASTENZEILE])
    pages[own.target] = buildPage(kit, own.source, path.join(scratch, 'build-' + own.target), own.target);
  pages.tabs = path.join(path.dirname(pages.tastenzeile), 'tabs-page'); // made in the same project
  pages.codes = path.join(path.dirname(pages.tastenzeile), 'codes-page');
  pages.stress = buildPage(kit, path.join(SOURCE, 'tests', 'library', 'threads'), path.join(scratch, 'build-stress'),
                           'stress');
  browser = await launch();
});
after(async () => {
  await close(browser);
  fs.rmSync(scratch, { recursive: true, force: true });
});

// A page that keeps every byte its program writes, in window.written: the
// program's factory, once its script has set it, is given a write, an echo
// (of typed keys) and a show (the echo of a key shown at once) that keep a copy.
async function open(url, { viewport, waitUntil = 'load' } = {}) {
  const page = await browser.newPage();
  if (viewport)
    await page.setViewport(viewport);
  page.errors = [];
  page.on('console', message => { if (message.type() === 'error') page.errors.push(message.text()); });
  page.on('pageerror', error => page.errors.push(error.message));
  await page.evaluateOnNewDocument(() => {
    window.written = [];
    let made;
    Object.defineProperty(window, 'createProgram', {
      configurable: true,
      get: () => made,
      set: factory => {
        made = options => {
          for (const call of ['write', 'echo', 'show']) {
            const pass = options.pcdialoge[call];
            options.pcdialoge[call] = bytes => {
              for (const byte of bytes)
                window.written.push(byte);
              return pass(bytes);
            };
          }
          return factory(options);
        };
      },
    });
  });
  await page.goto(url, { waitUntil });
  return page;
}

const written = page => page.evaluate(() => new TextDecoder().decode(new Uint8Array(window.written)));

// Types each step's keys once its prompt is shown; a control character but
// Enter is typed as Ctrl and its key.
async function drive(page, keys) {
  for (const [prompt, typed] of keys) {
    await waitFor(page, prompt);
    for (const part of typed.split(/([\x01-\x0c\x0e-\x1f])/).filter(Boolean)) {
      if (part.length > 1 || part >= ' ' || part === '\r') {
        await page.keyboard.type(part);
        continue;
      }
      await page.keyboard.down('Control');
      await page.keyboard.press(String.fromCharCode(part.charCodeAt(0) + 64).toLowerCase());
      await page.keyboard.up('Control');
    }
  }
}

// The library built for Linux and installed, once for the file's tests.
let nativePrefix;
const native = () => (nativePrefix ??= installNative(scratch));

describe('on Linux, at a pseudo-terminal, the same programs', () => {
  let prefix;
  before(() => { prefix = native(); });
  for (const own of [EINMALEINS, TASTENZEILE]) {
    test(own.target + ' shows what its page is to show', () => {
      const program = buildNative(prefix, own.source, path.join(scratch, 'native-' + own.target), own.target);
      const shown = atPty(program, own.keys);
      // The terminal's output processing puts a CR before the LF of each CR LF written.
      assert.equal(shown.written.replaceAll('\r\r\n', '\r\n'), own.written);
      assert.equal(String(shown.status), own.status);
    });
  }
});

for (const own of [EINMALEINS, TASTENZEILE]) {
  describe(own.target + ', its page made with the kit', () => {
    let server;
    before(async () => { server = await serve({}, [], {}, pages[own.target]); });
    after(() => server.close());

    for (const where of ['file', 'server']) {
      test(`from ${where === 'file' ? 'the file system' : 'a static server'}: as at a terminal, then the status`,
           async () => {
        const url = where === 'file' ? 'file://' + path.join(pages[own.target], 'index.html')
                                     : 'http://127.0.0.1:' + server.address().port + '/index.html';
        const page = await open(url);
        assert.equal(await page.title(), own.title);
        assert.equal(await page.$eval('h1', heading => heading.textContent), own.title);
        await drive(page, own.keys);
        assert.equal(await status(page), own.status);
        assert.equal(await written(page), own.written);
        const screen = own.written.split('\r\n');
        assert.deepEqual((await rows(page)).slice(0, screen.length), screen);
        await done(page);
      });
    }
  });
}

describe('the ends of a typed line', () => {
  for (const [what, own, keys, control, code, last] of [
    ['Ctrl+C ends with 130', TASTENZEILE, [['Weiter mit einer Taste:', 'x'], ['Ihr Alter:', '4']], 'c', '130',
     'Ihr Alter: 4^C'],
    // ^\ ends as SIGQUIT does at Linux; ^Z, which could stop it for good, edits nothing.
    ['Ctrl+\\ ends with 131, after a Ctrl+Z that did nothing', TASTENZEILE,
     [['Weiter mit einer Taste:', 'x'], ['Ihr Alter:', '4\x1a']], '\\', '131', 'Ihr Alter: 4^\\'],
    ['Ctrl+D at an empty line ends with 1', EINMALEINS, [['Welche Reihe des Einmaleins?', '']], 'd', '1',
     'Welche Reihe des Einmaleins? '],
  ]) {
    test(what, async () => {
      const page = await open('file://' + path.join(pages[own.target], 'index.html'));
      await drive(page, keys);
      await page.keyboard.down('Control');
      await page.keyboard.press(control);
      await page.keyboard.up('Control');
      assert.equal(await status(page), code);
      assert.equal((await rows(page)).find(row => row.startsWith(last.slice(0, 10))), last.trimEnd());
      // and "Neu starten" runs it afresh
      await page.click('#again');
      assert.equal(await page.$eval('#status', e => e.textContent), '');
      await waitFor(page, keys[0][0]);
      await done(page);
    });
  }
});

test('after a prompt with a tab the echo of Backspace goes back to the line\'s start, and a line typed after a ' +
     'prompt of tabs wraps and is edited where the screen wraps', async () => {
  const page = await open('file://' + path.join(pages.tabs, 'index.html'));
  await waitFor(page, 'c:');
  for (let i = 0; i < 12; ++i)
    await page.keyboard.press('Backspace');
  await page.keyboard.type('x');
  await page.keyboard.press('Enter');
  await waitFor(page, 'Zahl:');
  // Nine tabs and "Zahl:" end at column 77: three digits fit, the rest wrap,
  // and eight Backspaces go back across the row's end.
  await page.keyboard.type('1234567890');
  for (let i = 0; i < 8; ++i)
    await page.keyboard.press('Backspace');
  await page.keyboard.press('Enter');
  await waitFor(page, 'Gelesen 12');
  assert.deepEqual((await rows(page)).slice(0, 3), ['xb      c:', ' '.repeat(72) + 'Zahl:12', 'Gelesen 12']);
  await done(page);
});

// The PC's codes of the keys a browser tells apart, as the program `codes`
// reads them: each key as Chromium's DevTools protocol delivers it on a US
// and on a German layout (key, code, modifiers Alt 1, Ctrl 2, Shift 8, the
// text it types, its Windows key code), and the codes read. AltGr on
// Windows comes as Ctrl+Alt, on Linux as the character with no modifier.
// Ctrl+Tab is tested on its own, below.
const ALT = 1, CTRL = 2, SHIFT = 8;
const PC_KEYS = [
  ['Escape', ['Escape', 'Escape', 0, '', 27], [27]],
  ['Alt+Escape', ['Escape', 'Escape', ALT, '', 27], [0, 1]],
  ['Ctrl+Enter', ['Enter', 'Enter', CTRL, '\r', 13], [10]],
  ['Alt+Enter', ['Enter', 'Enter', ALT, '\r', 13], [0, 28]],
  ['Ctrl+Backspace', ['Backspace', 'Backspace', CTRL, '', 8], [127]],
  ['Alt+Backspace', ['Backspace', 'Backspace', ALT, '', 8], [0, 14]],
  ['Alt+Tab', ['Tab', 'Tab', ALT, '', 9], [0, 165]],
  ['Shift+Tab', ['Tab', 'Tab', SHIFT, '', 9], [0, 15]],
  ['Alt+a', ['a', 'KeyA', ALT, '', 65], [0, 30]],
  ['Alt+1', ['1', 'Digit1', ALT, '', 49], [0, 120]],
  ['Alt+-', ['-', 'Minus', ALT, '', 189], [0, 130]],
  ['Alt+[', ['[', 'BracketLeft', ALT, '', 219], [0, 26]],
  ['Alt+/', ['/', 'Slash', ALT, '', 191], [0, 53]],
  ['Ctrl+a', ['a', 'KeyA', CTRL, '', 65], [1]],
  ['Ctrl+2', ['2', 'Digit2', CTRL, '', 50], [0, 3]],
  ['Ctrl+6', ['6', 'Digit6', CTRL, '', 54], [30]],
  ['Ctrl+-', ['-', 'Minus', CTRL, '', 189], [31]],
  ['Ctrl+keypad 5', ['Clear', 'Numpad5', CTRL, '', 12], [0, 143]],
  ['Ctrl+keypad /', ['/', 'NumpadDivide', CTRL, '', 111], [0, 149]],
  ['Alt+keypad +', ['+', 'NumpadAdd', ALT, '', 107], [0, 78]],
  ['Ctrl+keypad Enter', ['Enter', 'NumpadEnter', CTRL, '\r', 13], [10]],
  ['Alt+keypad Enter', ['Enter', 'NumpadEnter', ALT, '\r', 13], [0, 166]],
  ['Ctrl+F1', ['F1', 'F1', CTRL, '', 112], [0, 94]],
  ['Alt+F12', ['F12', 'F12', ALT, '', 123], [0, 140]],
  ['Shift+Up', ['ArrowUp', 'ArrowUp', SHIFT, '', 38], [0, 72]],
  ['Ctrl+Left', ['ArrowLeft', 'ArrowLeft', CTRL, '', 37], [0, 115]],
  ['Alt+Home', ['Home', 'Home', ALT, '', 36], [0, 151]],
  ['Ctrl+Space', [' ', 'Space', CTRL, '', 32], [32]],
  ['Alt+PageUp', ['PageUp', 'PageUp', ALT, '', 33], [0, 153]],
  ['Alt+PageDown', ['PageDown', 'PageDown', ALT, '', 34], [0, 161]],
  ['Alt+Insert', ['Insert', 'Insert', ALT, '', 45], [0, 162]],
  ['Shift+PageUp', ['PageUp', 'PageUp', SHIFT, '', 33], [0, 73]],
  ['Shift+Insert', ['Insert', 'Insert', SHIFT, '', 45], [0, 82]],
  ['Ctrl+Insert', ['Insert', 'Insert', CTRL, '', 45], [0, 146]],
];
const GERMAN_KEYS = [
  ['AltGr+Q (Windows)', ['@', 'KeyQ', CTRL | ALT, '@', 81], [64]],
  ['AltGr+7 (Windows)', ['{', 'Digit7', CTRL | ALT, '{', 55], [123]],
  ['AltGr+0 (Windows)', ['}', 'Digit0', CTRL | ALT, '}', 48], [125]],
  ['AltGr+ß (Windows)', ['\\', 'Minus', CTRL | ALT, '\\', 219], [92]],
  ['AltGr++ (Windows)', ['~', 'BracketRight', CTRL | ALT, '~', 187], [126]],
  ['AltGr+Q (Linux)', ['@', 'KeyQ', 0, '@', 81], [64]],
  ['AltGr+E (Linux)', ['€', 'KeyE', 0, '€', 69], [63]],
  ['Alt+ß', ['ß', 'Minus', ALT, '', 219], [0, 130]],
  ['Alt+z', ['z', 'KeyY', ALT, '', 90], [0, 44]],
  ['Ctrl+z', ['z', 'KeyY', CTRL, '', 90], [26]],
  ['Alt+ü', ['ü', 'BracketLeft', ALT, '', 186], [0, 26]],
  ['ü', ['ü', 'BracketLeft', 0, 'ü', 186], [129]],
  ['the dead key ^ alone', ['Dead', 'Backquote', 0, '', 220], []],
];

// The codes `codes` has shown for the keys so far (each key's line " N");
// each key is followed by n (110), which ends its codes.
const codesRead = async page => [...(await written(page)).split('Tasten:')[1].matchAll(/ (-?\d+)\r\n/g)]
  .map(match => Number(match[1]));

async function pressed(cdp, [key, code, modifiers, text, keyCode]) {
  const event = { key, code, modifiers, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
  await cdp.send('Input.dispatchKeyEvent', { ...event, type: text ? 'keyDown' : 'rawKeyDown', text });
  await cdp.send('Input.dispatchKeyEvent', { ...event, type: 'keyUp' });
}

for (const [layout, keys] of [['US', PC_KEYS], ['German', GERMAN_KEYS]])
  test(`on a ${layout} layout every key the browser tells apart reads as the PC's code, at once`, async () => {
    const page = await open('file://' + path.join(pages.codes, 'index.html'));
    await waitFor(page, 'Tasten:');
    const cdp = await page.createCDPSession();
    const expected = [], read = [];
    for (const [name, event, codes] of keys) {
      const before = (await codesRead(page)).length;
      await pressed(cdp, event);
      await pressed(cdp, ['n', 'KeyN', 0, 'n', 78]); // the key after, which no pause may have to wait for
      for (const deadline = Date.now() + 2000; (await codesRead(page)).at(-1) !== 110 && Date.now() < deadline;)
        await new Promise(resolve => setTimeout(resolve, 10));
      expected.push(name + ' ' + codes.join(','));
      read.push(name + ' ' + (await codesRead(page)).slice(before, -1).join(','));
    }
    assert.deepEqual(read, expected);
    await page.keyboard.press('q');
    assert.equal(await status(page), '0');
    await done(page);
  });

// The same keys from the page's other sources, each followed by n, all typed
// before the program reads them: while the page still loads (the terminal's
// script held back), and on a tablet, whose keyboard types into the page's
// own field. Where a key is the browser's or the page's there (`left`), it
// types nothing: outside the terminal F11 and F12 stay the browser's.
const PHONE = { width: 390, height: 844, hasTouch: true, isMobile: true };
const SOURCES = [
  ['while the page loads', { xterm: 1500 },
   { 'Shift+Tab': 'the focus, as on any page that loads', 'Alt+F12': 'the browser\'s' }],
  ['in the page\'s own field, from a tablet\'s keyboard', { viewport: PHONE },
   { 'Alt+F12': 'the browser\'s',
     // The field's input event types AltGr's character; Chromium on Linux
     // types none for Ctrl+Alt, which is AltGr only on Windows.
     ...Object.fromEntries(GERMAN_KEYS.filter(([name]) => name.endsWith('(Windows)'))
       .map(([name]) => [name, 'text'])) }],
];

// The codes of each key, up to the n after it.
const codesOfEach = codes => codes.join(',').split(/,?110(?:,|$)/).slice(0, -1);

// Until `count` keys have been read, each up to its n (what came, if not all, is compared after).
const readThrough = (page, count) => until(page, wanted => new TextDecoder().decode(new Uint8Array(window.written))
  .split(' 110\r\n').length > wanted, { timeout: 10000 }, count).catch(() => {});

for (const [source, { xterm, viewport }, left] of SOURCES)
  for (const [layout, keys] of [['US', PC_KEYS], ['German', GERMAN_KEYS]])
    test(`${source}, on a ${layout} layout every key reads as at the terminal, with no pause, in order`, async () => {
      const server = await serve(xterm ? { 'xterm.js': xterm } : {}, [], {}, pages.codes);
      try {
        const page = await open(`http://127.0.0.1:${server.address().port}/index.html`,
                                { viewport, waitUntil: 'domcontentloaded' });
        await (xterm ? page.waitForSelector('#terminal .loading') : waitFor(page, 'Tasten:'));
        const cdp = await page.createCDPSession();
        const typed = keys.filter(([name]) => !(name in left));
        for (const [, event] of typed) {
          await pressed(cdp, event);
          await pressed(cdp, ['n', 'KeyN', 0, 'n', 78]);
        }
        if (xterm)
          assert.equal(await page.$('.xterm'), null, 'the terminal came before the last key');
        await readThrough(page, typed.length);
        assert.deepEqual(codesOfEach(await codesRead(page)).map((codes, i) => typed[i]?.[0] + ' ' + codes),
                         typed.map(([name, , codes]) => name + ' ' + codes.join(',')));
        await done(page);
      } finally {
        server.close();
      }
    });

// The key bar's keys on a phone, each followed by the bar's n, all clicked
// at once: Escape is read at once, not as Alt with the n after it.
test('the key bar\'s keys read as the same keys typed, with no pause, in order', async () => {
  const BAR = [['Esc', [27]], ['Enter', [13]], ['⌫', [8]], ['←', [0, 75]], ['↑', [0, 72]], ['↓', [0, 80]],
               ['→', [0, 77]], ['F1', [0, 59]], ['F6', [0, 64]], ['F10', [0, 68]], ['Strg+C', [3]], ['Strg+D', [4]]];
  const page = await open('file://' + path.join(pages.codes, 'index.html'), { viewport: PHONE });
  await waitFor(page, 'Tasten:');
  await page.$$eval('#keybar button', (buttons, labels) => {
    const button = label => buttons.find(made => made.textContent === label);
    for (const label of labels) {
      button(label).click();
      button('n').click();
    }
  }, BAR.map(([label]) => label));
  await readThrough(page, BAR.length);
  assert.deepEqual(codesOfEach(await codesRead(page)).map((codes, i) => BAR[i]?.[0] + ' ' + codes),
                   BAR.map(([label, codes]) => label + ' ' + codes.join(',')));
  await done(page);
});

// Keys typed at a line the program reads (tastenzeile's age): the page sends
// them in the protocol's forms there too, and the line takes each as the
// same key in the older forms; a pasted line is text.
describe('the PC\'s keys at a typed line', () => {
  const digit = d => [String(d), 'Digit' + d, 0, String(d), 48 + d];
  const enter = ['Enter', 'Enter', 0, '\r', 13];
  const CASES = [
    // what, the keys after "Ihr Alter:" (a text: pasted), the age read
    ['Escape edits nothing, and the digit after it is no Alt key', [digit(4), ['Escape', 'Escape', 0, '', 27], digit(2),
     enter], 42],
    ['Alt with a letter and Alt+Enter edit nothing', [digit(4), ['x', 'KeyX', ALT, '', 88],
     ['Enter', 'Enter', ALT, '\r', 13], digit(2), enter], 42],
    ['Ctrl+Backspace erases', [digit(4), digit(5), ['Backspace', 'Backspace', CTRL, '', 8], digit(2), enter], 42],
    ['Ctrl+Enter ends the line', [digit(4), digit(2), ['Enter', 'Enter', CTRL, '\r', 13]], 42],
    ['Ctrl+U erases the line', [digit(9), ['u', 'KeyU', CTRL, '', 85], digit(4), digit(2), enter], 42],
    ['the keypad: its digits, Ctrl with its Left edits nothing, its Enter ends the line',
     [['4', 'Numpad4', 0, '4', 100], ['ArrowLeft', 'Numpad4', CTRL, '', 100], ['2', 'Numpad2', 0, '2', 98],
      ['Enter', 'NumpadEnter', 0, '\r', 13]], 42],
    ['Alt+ß on a German layout edits nothing', [digit(4), ['ß', 'Minus', ALT, '', 219], digit(2), enter], 42],
    ['a pasted line is text', '42\n', 42],
  ];
  for (const [what, keys, age] of CASES)
    test(what, async () => {
      const page = await open('file://' + path.join(pages.tastenzeile, 'index.html'));
      await drive(page, [['Weiter mit einer Taste:', 'x']]);
      await waitFor(page, 'Ihr Alter:');
      const cdp = await page.createCDPSession();
      if (typeof keys === 'string')
        await page.$eval('#terminal', (screen, text) => screen.terminal.paste(text), keys);
      for (const key of typeof keys === 'string' ? [] : keys)
        await pressed(cdp, key);
      await waitFor(page, 'Ende mit j oder n:');
      assert.ok((await rows(page)).includes(`Taste 120, Alter ${age}`), (await rows(page)).join('\n'));
      await page.keyboard.press('n');
      assert.equal(await status(page), '5');
      await done(page);
    });
});

// Chromium keeps Ctrl+Tab for its tabs, with one tab open as with more: the
// page never hears it (where a browser hands it over, the page sends it as
// ESC [ 9 ; 5 u, which reads as 0, 148), and the key after it is read as ever.
test('Ctrl+Tab is the browser\'s, and reaches no program on the page', async () => {
  const page = await open('file://' + path.join(pages.codes, 'index.html'));
  await waitFor(page, 'Tasten:');
  const cdp = await page.createCDPSession();
  await pressed(cdp, ['Tab', 'Tab', CTRL, '', 9]);
  await page.bringToFront();
  await pressed(cdp, ['n', 'KeyN', 0, 'n', 78]);
  await until(page, () => new TextDecoder().decode(new Uint8Array(window.written)).includes(' 110\r\n'));
  assert.deepEqual(await codesRead(page), [110]);
  await done(page);
});

test('a second thread cannot start on a page: the program ends there as by abort', async () => {
  // Built without threads, std::thread's constructor fails; neither thread
  // writes a line, and the program never reaches its end.
  const page = await open('file://' + path.join(pages.stress, 'index.html'));
  // The abort as the browser's console reports it, or as the page shows its status.
  const ended = async () => page.errors.some(error => /Aborted/.test(error)) ||
                            /134/.test(await page.$eval('#status', e => e.textContent));
  for (const deadline = Date.now() + 10000; !(await ended()) && Date.now() < deadline;)
    await new Promise(resolve => setTimeout(resolve, 50));
  assert.ok(await ended(), 'no abort: ' + page.errors.join('\n'));
  const shown = (await rows(page)).join('\n');
  assert.doesNotMatch(shown, /a0|b0|Ende/);
  page.errors = page.errors.filter(error => !/Aborted/.test(error)); // the abort, which is what is tested here
  await done(page);
});

// A line of bytes as the screen's 80 columns show it: a backspace moves the
// cursor back, and what follows writes over what stood there; a longer line
// goes on in the next row.
function onScreen(bytes) {
  const cells = [];
  let column = 0;
  for (const character of bytes) {
    if (character === '\b')
      column = Math.max(column - 1, 0);
    else
      cells[column++] = character;
  }
  const shown = cells.join('').trimEnd();
  return Array.from({ length: Math.max(Math.ceil(shown.length / 80), 1) }, (_, row) => shown.slice(row * 80, row * 80 + 80));
}

// Programs that end as learners' programs do, each case on the page and at a
// Linux terminal, which the page must match byte for byte and in its status
// (a signal's as a shell reports it).
describe('the ends of one\'s own programs, on the page as at a Linux terminal', () => {
  const HOW = 'Wie enden (a, e, t, f, s, d, x, r)?';
  const CASES = [
    // Emscripten's abort tells the browser's console too, as it always did.
    ['abort() ends with 134, after all written since the last read', 'enden', [[HOW, 'a']], 134, ['Aborted()']],
    // Both tell what was thrown, as Linux's C++ run time does.
    ['an exception that nothing catches ends with 134', 'enden', [[HOW, 'e']], 134],
    ['a text thrown that nothing catches ends with 134', 'enden', [[HOW, 't']], 134],
    ['an exception caught goes on after its catch', 'enden', [[HOW, 'f']], 0],
    ['an access far out of bounds ends with 139', 'enden', [[HOW, 's']], 139],
    ['a division by a typed 0 ends with 136', 'enden', [[HOW, 'd'], ['Dividend:', '7\r'], ['Divisor:', '0\r']], 136],
    ['exit(300) after a key runs the atexit handler, then the destructor, and ends with 44', 'enden', [[HOW, 'x']], 44],
    ['a return of -1 ends with 255', 'enden', [[HOW, 'r']], 255],
    ['a read in a static constructor, before main', 'vorher', [['Ihr Name:', 'Ada\r'], ['Eine Taste:', 'k']], 3],
    ['exit in a static constructor, after a read there', 'vorher', [['Ihr Name:', '\r']], 4],
    // A Linux terminal's line keys (stty sane) that the page leaves to the
    // program (Ctrl+V and Ctrl+R paste and reload there).
    ['Ctrl+W erases the word before the cursor, and the blanks after it', 'vorher',
     [['Ihr Name:', 'Hallo Wlet \x17Welt\r'], ['Eine Taste:', 'k']], 3],
    ['Ctrl+U erases the line', 'vorher', [['Ihr Name:', 'xy z\x15Ada\r'], ['Eine Taste:', 'k']], 3],
    ['printf, std::cout and std::cerr go to the terminal, in order and buffered as there', 'gemischt',
     [['Eine Taste:', 'x']], 0],
  ];
  const source = path.join(__dirname, 'own_ends');
  let pagesDir;
  let nativeDir;
  before(() => {
    pagesDir = path.dirname(buildPage(kit, source, path.join(scratch, 'build-ends'), 'enden'));
    nativeDir = path.dirname(buildNative(native(), source, path.join(scratch, 'native-ends'), 'enden'));
  });

  for (const [what, target, steps, code, logged = []] of CASES) {
    test(what, async () => {
      const linux = atPty(path.join(nativeDir, target), steps);
      assert.equal(linux.status < 0 ? 128 - linux.status : linux.status, code, 'at Linux');
      // The terminal's output processing puts a CR before the LF of each CR LF written.
      const shown = linux.written.replaceAll('\r\r\n', '\r\n');
      const page = await open('file://' + path.join(pagesDir, target + '-page', 'index.html'));
      await drive(page, steps);
      assert.equal(await status(page), String(code));
      assert.equal(await written(page), shown);
      const screen = shown.split('\r\n').flatMap(onScreen);
      assert.deepEqual((await rows(page)).slice(0, screen.length), screen);
      assert.equal(await page.$eval('#ended', p => p.textContent), `Programm beendet, Status ${code}. Neu starten: F6, dann Enter.`);
      // The focus stays where it was (a screen reader's words are not cut short), and a new start is there.
      assert.equal(await page.$eval('#again', button => button.disabled), false);
      assert.deepEqual(page.errors.splice(0), logged);
      await done(page);
    });
  }
});

test('the manual given to pcdialoge_add_page is linked from the help, and none without it', async () => {
  const page = await open('file://' + path.join(pages.tastenzeile, 'index.html'));
  const link = await page.waitForSelector('#help a[href^="manual/"]');
  assert.deepEqual(await link.evaluate(a => [a.getAttribute('href'), a.textContent]),
                   ['manual/tastenzeile.html', 'Die Handbuchseite von ' + TASTENZEILE.title]);
  await done(page);
  const manual = await open('file://' + path.join(pages.tastenzeile, 'manual', 'tastenzeile.html'));
  assert.equal(await manual.$eval('#anleitung', p => p.textContent), 'Eine Taste, eine Zahl, eine Taste.');
  await done(manual);
  const without = await open('file://' + path.join(pages.einmaleins, 'index.html'));
  await waitFor(without, 'Welche Reihe');
  assert.equal(await without.$('#help a[href^="manual/"]'), null);
  await done(without);
});

describe('the kit', () => {
  test('holds the library, its header, the package, the page\'s files and the manual, and nothing of the nine', () => {
    assert.deepEqual(filesBelow(kit), [
      'include/pcdialoge/console/console.h',
      'include/pcdialoge/console/inline_streams.h',
      'lib/cmake/pcdialoge/pcdialoge-page.cmake',
      'lib/cmake/pcdialoge/pcdialogeConfig.cmake',
      'lib/cmake/pcdialoge/pcdialogeConfigVersion.cmake',
      'lib/cmake/pcdialoge/pcdialogeTargets-minsizerel.cmake',
      'lib/cmake/pcdialoge/pcdialogeTargets.cmake',
      'lib/libpcdialoge.a',
      'share/doc/pcdialoge-dev/copyright',
      'share/doc/pcdialoge-dev/pcdialoge.3.html',
      'share/pcdialoge/page/app.js',
      'share/pcdialoge/page/page.html.in',
      'share/pcdialoge/page/pcdialoge-LICENSE.txt',
      'share/pcdialoge/page/style.css',
      'share/pcdialoge/page/xterm-LICENSE.txt',
      'share/pcdialoge/page/xterm.css',
      'share/pcdialoge/page/xterm.js',
    ]);
    // The library's objects are the layer's own: no program's, no test's.
    const objects = run('emar', ['t', path.join(kit, 'lib', 'libpcdialoge.a')]).split('\n').filter(Boolean);
    assert.ok(objects.includes('getche.cpp.o'), objects.join(' '));
    for (const object of objects)
      assert.ok(!PROGRAMS.some(name => object.startsWith(name + '.')) && !object.includes('fresh'), object);
  });

  test('ships the page\'s files as the site has them, the terminal with its licence', () => {
    for (const name of ['app.js', 'style.css', 'xterm.js', 'xterm.css'])
      assert.ok(fs.readFileSync(path.join(kit, 'share/pcdialoge/page', name)).equals(fs.readFileSync(path.join(SITE, name))),
                name);
    for (const folder of [path.join(kit, 'share/pcdialoge/page'), pages.einmaleins])
      assert.match(fs.readFileSync(path.join(folder, 'xterm-LICENSE.txt'), 'utf8'),
                   /^Copyright \(c\) 2017-2019, The xterm\.js authors[^]*Permission is hereby granted/);
    for (const [copy, source] of [['share/doc/pcdialoge-dev/copyright', 'packaging/copyright'],
                                  ['share/pcdialoge/page/pcdialoge-LICENSE.txt', 'LICENSE'],
                                  [path.join(pages.einmaleins, 'pcdialoge-LICENSE.txt'), 'LICENSE']])
      assert.ok(fs.readFileSync(path.resolve(kit, copy)).equals(fs.readFileSync(path.join(SOURCE, source))), copy);
    assert.match(fs.readFileSync(path.join(kit, 'share/doc/pcdialoge-dev/pcdialoge.3.html'), 'utf8'),
                 /<h2>NAME[^]*pcdialoge/);
  });

  test('makes a page folder of index.html, the program\'s file and the page\'s files', () => {
    assert.deepEqual(filesBelow(pages.tastenzeile), ['app.js', 'index.html', 'manual/tastenzeile.html', 'pcdialoge-LICENSE.txt',
                                                    'style.css', 'tastenzeile.js', 'xterm-LICENSE.txt', 'xterm.css',
                                                    'xterm.js']);
    const file = fs.readFileSync(path.join(pages.einmaleins, 'einmaleins.js'));
    const size = zlib.gzipSync(file, { level: 9 }).length;
    console.log('einmaleins.js, built with the kit: %s KiB gzip -9 (%s KiB before)', (size / 1024).toFixed(1),
                (file.length / 1024).toFixed(1));
    assert.ok(size <= 64 * 1024, size);
  });

  test('is found by emcmake alone, with its one component: a native configure says what it is for', () => {
    for (const [name, command, components, refused] of [
      ['native', 'cmake', '', /the library for the browser: configure with emcmake cmake/],
      ['console', 'emcmake', 'COMPONENTS console', null],
      ['other', 'emcmake', 'COMPONENTS console keyboard', /set pcdialoge_FOUND to FALSE/],
    ]) {
      const source = path.join(scratch, 'find-' + name);
      fs.mkdirSync(source);
      fs.writeFileSync(path.join(source, 'CMakeLists.txt'), 'cmake_minimum_required(VERSION 3.25)\n' +
                       'project(wants LANGUAGES CXX)\nfind_package(pcdialoge 1.0 CONFIG REQUIRED ' + components + ')\n');
      const configure = () => run(command, [...(command === 'emcmake' ? ['cmake'] : []), '-S', source, '-B',
                                            path.join(source, 'build'), '-G', 'Ninja',
                                            '-Dpcdialoge_DIR=' + path.join(kit, 'lib', 'cmake', 'pcdialoge')]);
      if (refused)
        assert.throws(configure, refused, name);
      else
        configure();
    }
  });
});

test('the site\'s zip holds the example\'s page and nothing of the kit', () => {
  const out = path.join(scratch, 'site-zip');
  run('cpack', ['-G', 'ZIP', '-B', out, '--config', path.join(process.env.BUILD_DIR, 'CPackConfig.cmake')]);
  const listed = run('cmake', ['-E', 'tar', 'tf', path.join(out, 'pcdialoge-1.0.0-web.zip')]).split('\n');
  for (const name of ['index.html', 'einmaleins.js', 'xterm.js', 'xterm-LICENSE.txt'])
    assert.ok(listed.includes('pcdialoge-1.0.0-web/einmaleins-page/' + name), name);
  for (const name of ['xterm.js', 'xterm-LICENSE.txt', 'pcdialoge-LICENSE.txt'])
    assert.ok(listed.includes('pcdialoge-1.0.0-web/' + name), name);
  assert.deepEqual(listed.filter(name => /\/(lib|include|share)\/|\.a$|\.cmake$/.test(name)), []);
});

test('the site links the example\'s page from its list, and it runs there', async () => {
  const page = await open('file://' + path.join(SITE, 'index.html'));
  const link = await page.waitForSelector('xpath/.//a[text()="Ihr eigenes Programm: ein Beispiel"]');
  await Promise.all([page.waitForNavigation(), link.click()]);
  await drive(page, EINMALEINS.keys);
  assert.equal(await status(page), '0');
  assert.equal(await written(page), EINMALEINS.written);
  await done(page);
});
