// The page around the programs, as its users meet it: copy and paste, the
// way out of the terminal, phones and tablets, screen readers, the end of a
// program, the bell, help, errors and loading.
'use strict';
const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const { PROMPT, RETRY, serve, sharedForTheFile, url_of, open, rows, history, text, until, waitFor, status, answeredLimit,
        done } = require('./browser.cjs');

const DIVIDEND = 'Geben Sie den Dividend ein:';
// The policy the README gives for a host.
const CSP = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self' data:; style-src 'self' 'unsafe-inline'; img-src 'self' data:";

const shared = sharedForTheFile(['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);

async function chord(page, modifier, key, options) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key, options);
  await page.keyboard.up(modifier);
}

const focused = page => page.evaluate(() => document.activeElement.id || document.activeElement.className);
const onTerminal = page => page.evaluate(() => document.activeElement === document.querySelector('.xterm-helper-textarea'));
const clipboard = (page, value) => page.evaluate(value => (value === undefined ? navigator.clipboard.readText()
                                                                          : navigator.clipboard.writeText(value)), value);
// The lines that hold the prompt of the walks, counted in the terminal's
// buffer, where waitFor looks: the rows on the screen are drawn a frame later.
const prompts = async page => (await history(page)).split('\n').filter(row => row.startsWith(PROMPT)).length;

describe('copy', () => {
  const cases = [
    // what, modifier, selected: the clipboard holds the selection and the program goes on, or it is Ctrl-C
    ['Ctrl+C with a selection copies it', 'Control', true],
    ['Cmd+C with a selection copies it', 'Meta', true],
    ['Ctrl+C without a selection is the key 3: status 130', 'Control', false],
  ];
  for (const [what, modifier, selected] of cases) {
    test(what, async () => {
      const page = await open(shared.browser, 'quotient', shared.server);
      await waitFor(page, DIVIDEND);
      await clipboard(page, 'nothing yet');
      if (selected)
        await page.evaluate(() => document.getElementById('terminal').terminal.selectLines(0, 0));
      // Cmd+C is the browser's copy on macOS; on this Linux browser it is told so.
      await chord(page, modifier, 'c', modifier === 'Meta' ? { commands: ['copy'] } : undefined);
      if (!selected) {
        assert.equal(await status(page), '130');
        return done(page);
      }
      await until(page, () => navigator.clipboard.readText().then(t => t !== 'nothing yet'));
      assert.equal((await clipboard(page)).trimEnd(), DIVIDEND);
      assert.equal(await page.$eval('#status', e => e.textContent), '');
      await page.keyboard.type('9\n4\nn\n');
      assert.equal(await status(page), '0');
      assert.ok((await text(page)).includes('Der Quotient ist 2 , Der Rest ist 1'));
      await done(page);
    });
  }
});

describe('paste', () => {
  const at = async (page, button) => {
    const box = await (await page.$('.xterm-screen')).boundingBox();
    await page.mouse.click(box.x + 100, box.y + 100, { button });
  };
  const cases = [
    ['Ctrl+V', page => chord(page, 'Control', 'KeyV', { commands: ['paste'] })],
    ['Cmd+V', page => chord(page, 'Meta', 'KeyV', { commands: ['paste'] })],
    // The context menu's Paste goes to the field under the pointer: the terminal's.
    ['the context menu', async page => {
      await at(page, 'right');
      assert.ok(await onTerminal(page));
      await page.evaluate(async () => {
        const data = new DataTransfer();
        data.setData('text/plain', await navigator.clipboard.readText());
        document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
      });
    }],
    ['a middle click', page => at(page, 'middle')],
  ];
  for (const [route, paste] of cases) {
    test('by ' + route + ': pasted lines are lines', async () => {
      const page = await open(shared.browser, 'quotient', shared.server);
      await waitFor(page, DIVIDEND);
      await clipboard(page, '9\n4\nn\n');
      await paste(page);
      assert.equal(await status(page), '0');
      const shown = await rows(page);
      assert.deepEqual(shown.slice(0, 4), [DIVIDEND + ' 9', 'Geben Sie den Divisor ein: 4',
                                           'Der Quotient ist 2 , Der Rest ist 1', 'Noch einmal? (j/n): n']);
      await done(page);
    });
  }
});

describe('the way out', () => {
  // The keys the page keeps from the program: whether the browser still acts
  // on them (its default not prevented), and where the focus goes.
  const cases = [
    ['F6 leaves the terminal', [], 'F6', true, 'again'],
    ['F5 goes to the browser', [], 'F5', false, null],
    ['Ctrl+R goes to the browser', ['Control'], 'r', false, null],
    ['Alt+Left goes to the browser', ['Alt'], 'ArrowLeft', false, null],
    ['Ctrl+L goes to the browser', ['Control'], 'l', false, null],
  ];
  for (const [what, modifiers, key, prevented, goesTo] of cases) {
    test(what + ', and the program gets no key', async () => {
      const page = await open(shared.browser, 'compass');
      await waitFor(page, PROMPT);
      // The browser's own action is recorded, not taken (no reload in the middle of the test).
      await page.evaluate(() => window.addEventListener('keydown', event => {
        window.defaultPrevented = event.defaultPrevented;
        event.preventDefault();
      }));
      for (const modifier of modifiers)
        await page.keyboard.down(modifier);
      await page.keyboard.press(key);
      for (const modifier of modifiers)
        await page.keyboard.up(modifier);
      assert.equal(await page.evaluate(() => window.defaultPrevented), prevented);
      if (goesTo)
        assert.equal(await focused(page), goesTo);
      else
        assert.ok(await onTerminal(page));
      await page.focus('.xterm-helper-textarea');
      await page.keyboard.type('n');
      await waitFor(page, 'Ihre Position ist 10, 9\n' + PROMPT); // the answer and the prompt after it
      assert.equal(await prompts(page), 2);
      await done(page);
    });
  }

  test('once the program has ended, Tab leaves the terminal', async () => {
    const page = await answeredLimit(shared.browser, 5);
    await page.focus('.xterm-helper-textarea');
    await page.keyboard.press('Tab');
    assert.ok(!(await onTerminal(page)));
    await done(page);
  });

  test('coming back with Back or Forward gives the terminal its focus', async () => {
    const page = await open(shared.browser, 'compass');
    await waitFor(page, PROMPT);
    await page.evaluate(() => {
      document.activeElement.blur();
      window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true }));
    });
    assert.ok(await onTerminal(page));
    await done(page);
  });

  test('leaving the page asks first while the program runs, not after its end', async () => {
    const page = await open(shared.browser, 'limit');
    const asks = () => page.evaluate(() => {
      const leaving = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(leaving);
      return leaving.defaultPrevented;
    });
    await waitFor(page, 'ein:');
    assert.equal(await asks(), true);
    await page.keyboard.type('5\n');
    assert.equal(await status(page), '0');
    assert.equal(await asks(), false);
    await done(page);
  });
});

// A phone or tablet: its width, touch, and a soft keyboard.
async function onTouch(program, width = 390, height = 844) {
  const page = await shared.browser.newPage();
  page.errors = [];
  page.on('pageerror', error => page.errors.push(error.message));
  await page.setViewport({ width, height, hasTouch: true, isMobile: true });
  await page.goto(url_of(null) + '?program=' + program);
  return page;
}

describe('phones and tablets', () => {
  const widths = [[360, 740, true], [390, 844, true], [844, 390, true], [600, 800, false], [768, 1024, true],
                  [1024, 768, true]];
  for (const [width, height, touch] of widths) {
    test(`${width} by ${height}${touch ? ' with touch' : ''}: all 80 columns and 25 rows in view, no sideways panning`,
         async () => {
      const page = touch ? await onTouch('compass', width, height) : await open(shared.browser, 'compass');
      if (!touch)
        await page.setViewport({ width, height });
      await waitFor(page, PROMPT);
      // A resize refits the font in a frame of its own, after the event: the
      // fit is awaited, and what is measured then must hold.
      if (!touch)
        await until(page, () => {
          const box = document.querySelector('.xterm-screen').getBoundingClientRect();
          return box.right <= innerWidth && box.height <= innerHeight;
        }, { timeout: 3000 }).catch(() => {});
      const seen = await page.evaluate(() => {
        const box = document.querySelector('.xterm-screen').getBoundingClientRect();
        return { left: box.left, right: box.right, height: box.height, wide: document.documentElement.scrollWidth,
                 cols: document.getElementById('terminal').terminal.cols, innerWidth, innerHeight };
      });
      assert.equal(seen.cols, 80);
      assert.equal(seen.innerWidth, width, 'the page is not zoomed out to fit');
      assert.ok(seen.left >= 0 && seen.right <= seen.innerWidth, JSON.stringify(seen));
      assert.ok(seen.wide <= seen.innerWidth, JSON.stringify(seen));
      assert.ok(seen.height <= seen.innerHeight, JSON.stringify(seen));
      assert.ok((await history(page)).split('\n')[2].startsWith(PROMPT)); // the buffer waitFor saw, not rows drawn later
      await done(page);
    });
  }

  test('a tap brings the soft keyboard: the page\'s own field has the focus, and a hint says so', async () => {
    const page = await onTouch('compass');
    await waitFor(page, PROMPT);
    await page.evaluate(() => document.activeElement.blur());
    const box = await (await page.$('#terminal')).boundingBox();
    await page.touchscreen.tap(box.x + 50, box.y + 50);
    assert.equal(await focused(page), 'touch-input');
    const field = await page.$eval('#touch-input', e => [e.getAttribute('autocorrect'), e.getAttribute('autocapitalize'),
                                                       e.spellcheck, e.autocomplete]);
    assert.deepEqual(field, ['off', 'off', false, 'off']);
    assert.match(await page.$eval('.hint', e => e.textContent), /Bildschirmtastatur/);
    await done(page);
  });

  test('the key bar gives the codes of the key table, through the same echo', async () => {
    const page = await onTouch('compass');
    const bar = label => page.evaluate(label => [...document.querySelectorAll('#keybar button')]
      .find(b => b.textContent === label).click(), label);
    // Each key once its prompt is on the screen; a key of two codes takes two passes.
    for (const [count, labels] of [[1, ['↑']], [3, ['F1–F10 …', 'F1']], [5, ['Esc']], [6, ['Strg+D']], [7, ['⌫']],
                                   [8, ['n']], [9, ['Enter']]]) {
      await waitFor(page, PROMPT, count);
      for (const label of labels)
        await bar(label);
    }
    assert.equal(await status(page), '0');
    const answers = (await text(page)).split('\n').filter(row => row.startsWith('Drücken') || row.startsWith('Beenden'));
    assert.deepEqual(answers, [
      PROMPT + '  ' + RETRY, PROMPT + ' H' + RETRY,   // ↑: 0, 72
      PROMPT + '  ' + RETRY, PROMPT + ' ;' + RETRY,   // F1: 0, 59
      PROMPT + ' ←' + RETRY,                          // Esc: 27
      PROMPT + ' ♦' + RETRY,                          // Strg+D: 4
      PROMPT + RETRY,                                 // ⌫: 8
      PROMPT + ' n',                                  // n: a step north
      'Beenden Sie eine Richtungstaste (n, s, o, w):', // Enter: 13
    ]);
    assert.equal(await page.$$eval('#keybar', bars => bars.length), 1);
    await done(page);
  });

  test('a desktop page has no key bar and no field of its own', async () => {
    const page = await open(shared.browser, 'compass');
    await waitFor(page, PROMPT);
    assert.equal(await page.$$eval('#keybar, #touch-input', found => found.length), 0);
    await done(page);
  });
});

// Soft keyboards as Android's send their input: key events with keyCode 229
// that say nothing, and compositions and input events that change the field.
describe('Android soft keyboard input', () => {
  // Each step: [keyCode 229 first?, composition event or null, the field's value after it, the input type]
  const compose = word => {
    const steps = [['compositionstart']];
    for (let i = 1; i <= word.length; ++i)
      steps.push(['key229'], ['value', ' ' + word.slice(0, i), 'insertCompositionText']);
    return [...steps, ['compositionend', word]];
  };
  const cases = [
    ['digits in one composition', 'limitecho', [...compose('1509'), ['enter']], 'Die Zahl 1509 ist grösser als 100'],
    ['digits one insertText at a time', 'limitecho',
     [['key229'], ['value', ' 1', 'insertText'], ['key229'], ['value', ' 5', 'insertText'], ['key229'],
      ['value', ' 0', 'insertText'], ['key229'], ['value', ' 9', 'insertText'], ['enter']], 'Die Zahl 1509 ist grösser als 100'],
    ['a composition taken back by one, and the word repeated by its end', 'limitecho',
     [['compositionstart'], ['key229'], ['value', ' 15', 'insertCompositionText'], ['key229'],
      ['value', ' 1', 'deleteContentBackward'], ['key229'], ['value', ' 109', 'insertCompositionText'],
      ['compositionend', '109'], ['value', ' 109', 'insertText'], ['enter']], 'Die Zahl 109 ist grösser als 100'],
    ['Backspace on the empty field takes back a character', 'limitecho',
     [['value', ' 1', 'insertText'], ['value', ' 7', 'insertText'], ['value', '', 'deleteContentBackward'],
      ['value', ' 50', 'insertText'], ['enter']], 'Die Zahl 150 ist grösser als 100'],
    ['nnnn in one composition: four steps north', 'compass', [...compose('nnnn')], 'Ihre Position ist 10, 6'],
  ];
  for (const [what, program, steps, shown] of cases) {
    test(what, async () => {
      const page = await onTouch(program);
      await waitFor(page, program === 'compass' ? PROMPT : 'ein:');
      await page.evaluate(async steps => {
        const field = document.getElementById('touch-input');
        field.focus();
        let composing = false;
        let previous = null;
        for (const [kind, value, type] of steps) {
          // Each event in a task of its own, but the input that comes with the end of a composition.
          if (previous !== 'compositionend')
            await new Promise(resolve => setTimeout(resolve));
          previous = kind;
          if (kind === 'key229') {
            field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Unidentified', keyCode: 229, bubbles: true, isComposing: composing }));
          } else if (kind === 'enter') {
            field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', keyCode: 13, bubbles: true, cancelable: true }));
          } else if (kind === 'compositionstart') {
            composing = true;
            field.dispatchEvent(new CompositionEvent('compositionstart', { data: '', bubbles: true }));
          } else if (kind === 'compositionend') {
            composing = false;
            field.dispatchEvent(new CompositionEvent('compositionend', { data: value, bubbles: true }));
          } else {
            field.value = value;
            field.dispatchEvent(new InputEvent('input', { inputType: type, data: null, isComposing: composing, bubbles: true }));
          }
        }
      }, steps);
      await waitFor(page, program === 'compass' ? shown + '\n' + PROMPT : shown); // the prompt after the last answer too
      if (program === 'compass')
        assert.equal(await prompts(page), 5);
      else
        assert.equal(await status(page), '0');
      await done(page);
    });
  }
});

describe('screen readers', () => {
  test('rows in the accessibility tree, German, a title naming the program, the status in words', async () => {
    const page = await open(shared.browser, 'limit');
    await waitFor(page, 'ein:');
    assert.equal(await page.title(), 'limit – pcdialoge');
    assert.equal(await page.$eval('html', e => e.lang), 'de');
    const tree = JSON.stringify(await page.accessibility.snapshot({ interestingOnly: false }));
    assert.ok(tree.includes('Geben Sie eine Zahl ein:'), 'the prompt is in the tree');
    await page.keyboard.type('5\n');
    assert.equal(await status(page), '0');
    const ended = await page.$eval('#ended', e => [e.getAttribute('role'), e.textContent]);
    assert.deepEqual(ended, ['status', 'Programm beendet, Status 0. Neu starten: F6, dann Enter.']);
    assert.ok(JSON.stringify(await page.accessibility.snapshot()).includes('Programm beendet, Status 0.'));
    await done(page);
  });

  // The focus stays on the terminal: a move would cut short what a screen
  // reader says, and a second Enter would press "Neu starten".
  test('the ended state: cursor hidden, input off, the focus where it was, F6 and Enter start anew', async () => {
    const page = await open(shared.browser, 'limit');
    await waitFor(page, 'ein:');
    assert.equal(await page.$$eval('.xterm-rows .xterm-cursor', c => c.length), 1);
    await page.keyboard.type('5\n');
    assert.equal(await status(page), '0');
    assert.ok(await onTerminal(page));
    assert.equal(await page.$eval('#again', e => e.textContent), 'Neu starten');
    await until(page, () => document.querySelectorAll('.xterm-rows .xterm-cursor').length === 0);
    await page.focus('.xterm-helper-textarea');
    const before = await text(page);
    await page.keyboard.type('123');
    assert.equal(await text(page), before);
    assert.equal(await page.evaluate(() => document.getElementById('terminal').terminal.options.disableStdin), true);
    await page.keyboard.press('F6');
    assert.equal(await focused(page), 'again');
    await page.keyboard.press('Enter');
    await until(page, () => document.getElementById('status').textContent === '');
    await waitFor(page, 'ein:');
    await done(page);
  });

  test('the focus is visible', async () => {
    const page = await open(shared.browser, 'limit');
    await waitFor(page, 'ein:');
    const outline = await page.$eval('#terminal', e => getComputedStyle(e).outlineStyle);
    assert.equal(outline, 'solid');
    await done(page);
  });
});

describe('the cursor', () => {
  // Whether the cursor's cell shows the cursor (light grey) or the character under it.
  const cursorShown = page => page.$eval('.xterm-rows .xterm-cursor', c => getComputedStyle(c).backgroundColor === 'rgb(170, 170, 170)');
  // What the cursor showed every 100 ms for the given time, as a row of # (shown) and . (not).
  async function watched(page, ms) {
    let seen = '';
    for (const start = Date.now(); Date.now() - start < ms; await new Promise(resolve => setTimeout(resolve, 100)))
      seen += (await cursorShown(page)) ? '#' : '.';
    return seen;
  }

  test('blinks, half a second shown and half not, and is shown anew by each key', async () => {
    const page = await open(shared.browser, 'compass');
    await waitFor(page, PROMPT);
    const seen = await watched(page, 2200);
    assert.match(seen, /#{3,}\.{3,}#{3,}\.{3,}/, seen);
    await until(page, () => getComputedStyle(document.querySelector('.xterm-rows .xterm-cursor')).backgroundColor !==
                               'rgb(170, 170, 170)', { polling: 10 });
    await page.keyboard.press('x');
    await waitFor(page, RETRY);
    // The answer is in the terminal's buffer before its rows are drawn: watched from the frame that draws it.
    await until(page, retry => document.querySelector('.xterm-rows').textContent.includes(retry), { polling: 10 },
                               RETRY);
    assert.match(await watched(page, 300), /^#+$/, 'shown after the key');
    await done(page);
  });

  test('runs no animation at rest: the browser draws no frame for it, and an echo does not wait for one', async () => {
    const page = await open(shared.browser, 'compass');
    await waitFor(page, PROMPT);
    assert.deepEqual(await page.evaluate(() => document.getAnimations().map(animation => animation.animationName)), []);
    await done(page);
  });
});

describe('the bell', () => {
  const cases = [['one Ctrl-G rings once', 1, 1, 1], ['200 pasted ring at most three times a second', 200, 1, 6]];
  for (const [what, count, least, most] of cases) {
    test(what, async () => {
      const page = await open(shared.browser, 'compass');
      await waitFor(page, PROMPT);
      const start = Date.now();
      await page.evaluate(keys => document.getElementById('terminal').terminal.paste(keys), '\x07'.repeat(count) + '\r');
      assert.equal(await status(page), '0');
      const seconds = (Date.now() - start) / 1000;
      const bells = Number(await page.$eval('#terminal', e => e.dataset.bells || 0));
      assert.ok(bells >= least && bells <= Math.max(most, 3 * Math.ceil(seconds)), bells + ' bells in ' + seconds + ' s');
      await done(page);
    });
  }
});

describe('the screen shows the line', () => {
  const PROMPT_LIMIT = 'Geben Sie ein Zahl ein:';
  const cases = [
    // what, keys (a pause where null), the screen's first rows before Enter, the answer after it
    ['a tab takes back whole', ['1', 'Tab', 'Backspace', '5', '0'], [PROMPT_LIMIT + ' 150'], 'Die Zahl 150 ist grösser als 100'],
    ['Backspace across the end of a wrapped row', [...'1'.repeat(58), ...Array(8).fill('Backspace')],
     [PROMPT_LIMIT + ' ' + '1'.repeat(50), ''], null],
    ['a wide character shows as ?', ['中'], [PROMPT_LIMIT + ' ?'], null],
    ['Escape alone is a key, dropped, and swallows nothing', ['Escape', null, '1', '5', '0'], [PROMPT_LIMIT + ' 150'],
     'Die Zahl 150 ist grösser als 100'],
  ];
  for (const [what, keys, screen, answer] of cases) {
    test(what, async () => {
      const page = await open(shared.browser, 'limitecho');
      await waitFor(page, PROMPT_LIMIT);
      for (const key of keys) {
        if (key === null)
          await new Promise(resolve => setTimeout(resolve, 300)); // longer than the Escape pause
        else if (key.length > 1)
          await page.keyboard.press(key);
        else
          await page.keyboard.type(key);
      }
      await until(page, shown => {
        const buffer = document.getElementById('terminal').terminal.buffer.active;
        return shown.every((row, i) => buffer.getLine(i).translateToString(true).trimEnd() === row);
      }, { timeout: 10000, polling: 20 }, screen).catch(async () => assert.deepEqual((await rows(page)).slice(0, screen.length), screen));
      if (answer) {
        await page.keyboard.press('Enter');
        await waitFor(page, answer);
      }
      await done(page);
    });
  }
});

describe('help, errors and loading', () => {
  test('German help: the keys, the way out, copy and paste, the status, the program\'s description, the manual', async () => {
    const page = await open(shared.browser, 'quotient');
    await waitFor(page, DIVIDEND);
    await page.waitForSelector('#about p');
    const help = await page.$eval('#help', e => e.textContent);
    for (const words of ['F6', 'Strg+C', 'Strg+V', 'Status', '130', 'quotient reads no arguments'])
      assert.ok(help.includes(words), words);
    assert.equal(await page.$eval('#about', e => e.lang), 'en');
    assert.equal(await page.$eval('#help a', e => e.getAttribute('href')), 'manual/quotient.html');
    await done(page);
  });

  test('an unknown program is named on the list page, in German, and xterm.js is not loaded there', async () => {
    const page = await open(shared.browser, 'nichtda', shared.server);
    assert.match(await page.$eval('[role=alert]', e => e.textContent), /„nichtda“ gibt es hier nicht/);
    assert.equal(await page.$$eval('dl dt a', links => links.length), 9);
    assert.equal(await page.evaluate(() => typeof Terminal), 'undefined');
    assert.ok(!(await page.evaluate(() => performance.getEntriesByType('resource').map(r => r.name).join(' ')))
      .includes('xterm'));
    assert.equal(await page.$$eval('dl img', pictures => pictures.filter(p => p.naturalWidth > 0).length), 9);
    await done(page);
  });

  test('a program file that fails to load says so where the terminal would be', async () => {
    const broken = await serve({}, ['compass.js']);
    const page = await open(shared.browser, 'compass', broken);
    await page.waitForSelector('#terminal .error');
    assert.match(await page.$eval('#terminal', e => e.textContent), /„compass“ konnte nicht geladen werden/);
    await page.close();
    broken.close();
  });

  test('a host\'s Content-Security-Policy as the README gives it lets the page run', async () => {
    const strict = await serve({}, [], { 'Content-Security-Policy': CSP });
    await done(await answeredLimit(shared.browser, 150, strict));
    const list = await open(shared.browser, null, strict);
    assert.equal(await list.$$eval('dl img', pictures => pictures.filter(p => p.naturalWidth > 0).length), 9);
    await done(list);
    strict.close();
  });

  test('with JavaScript off a line says what is needed', async () => {
    const page = await shared.browser.newPage();
    await page.setJavaScriptEnabled(false);
    await page.goto(url_of(null));
    assert.match(await page.$eval('noscript', e => e.textContent), /braucht JavaScript/);
    await page.close();
  });

  test('while the files load the page says so, and a click then does nothing wrong', async () => {
    const slow = await serve({ 'limit.js': 1500 });
    const page = await open(shared.browser, 'limit', slow, 'domcontentloaded');
    await page.waitForSelector('.loading');
    assert.match(await page.$eval('.loading', e => e.textContent), /wird geladen/);
    await page.click('#again');
    await page.click('#terminal').catch(() => {});
    await waitFor(page, 'ein:');
    assert.equal(await page.$$eval('.loading', found => found.length), 0);
    await page.keyboard.type('150\n');
    assert.equal(await status(page), '0');
    assert.equal((await text(page)).split('ein:').length - 1, 1);
    await done(page);
    slow.close();
  });

  test('100 new starts leave no old instance behind', async () => {
    const page = await open(shared.browser, 'limit');
    await waitFor(page, 'ein:');
    const session = await page.createCDPSession();
    const heap = async () => {
      await session.send('HeapProfiler.collectGarbage');
      return (await session.send('Runtime.getHeapUsage')).usedSize;
    };
    // Each instance made from here on, watched without being kept.
    await page.evaluate(() => {
      const made = createProgram;
      window.instances = [];
      window.createProgram = options => made(options).then(program => {
        window.instances.push(new WeakRef(program));
        return program;
      });
    });
    const first = await heap();
    for (let i = 0; i < 100; ++i) {
      await page.click('#again');
      await until(page, () => window.instances.length > 0 &&
                                 document.getElementById('terminal').terminal.buffer.active.getLine(0).translateToString().includes('ein:'),
                                 { polling: 10 });
    }
    const last = await heap();
    const alive = await page.evaluate(() => window.instances.filter(ref => ref.deref()).length);
    assert.ok(alive <= 2, alive + ' instances alive');
    assert.ok(last - first < 3 * 1024 * 1024, 'the heap grew by ' + (last - first) + ' bytes');
    await done(page);
  });
});
