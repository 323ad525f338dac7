// The site in headless Chromium, from the file system and from a static
// server, as a user uses it.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, test } = require('node:test');
const { PROGRAMS, PROMPT, RETRY, serve, sharedForTheFile, open, rows, history, text, waitFor, status, answeredLimit, done } =
  require('./browser.cjs');

// The manual's two screens, which the terminal's tests check too.
const MANUAL = require('../programs/manual_screens.json');

const shared = sharedForTheFile();

// Each key once its prompt is on the screen, as a person would.
async function walk(page, keys) {
  for (let i = 0; i < keys.length; ++i) {
    await waitFor(page, PROMPT, i + 1);
    await keys[i](page);
  }
}
const type = characters => page => page.keyboard.type(characters);
const press = key => page => page.keyboard.press(key);
const chord = (modifier, key) => async page => {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
};
const nothing = async () => {};

async function answer(page, entries) {
  const seen = {};
  for (const [prompt, entry] of entries) {
    seen[prompt] = (seen[prompt] || 0) + 1;
    await waitFor(page, prompt, seen[prompt]);
    await page.keyboard.type(entry);
    await page.keyboard.press('Enter');
  }
}

for (const [where, served] of [['from the file system', false], ['from a static server', true]]) {
  describe(where, () => {
    test('compass: n, x and Enter leave the manual\'s screen', async () => {
      const page = await open(shared.browser, 'compass', served && shared.server);
      assert.equal(await page.$eval('#status', e => e.textContent), '');
      await walk(page, MANUAL.compass.keys.map(key => key.length === 1 ? type(key) : press(key)));
      assert.equal(await status(page), '0');
      assert.deepEqual((await rows(page)).slice(0, 9), MANUAL.compass.screen);
      await done(page);
    });

    test('quotient: 7 2 j 5 0 -7 2 n leave the manual\'s screen', async () => {
      const page = await open(shared.browser, 'quotient', served && shared.server);
      await answer(page, MANUAL.quotient.entries);
      assert.equal(await status(page), '0');
      assert.deepEqual((await rows(page)).slice(0, 12), MANUAL.quotient.screen);
      await done(page);
    });
  });
}

describe('keys', () => {
  test('give the PC\'s codes: Up, F1, Alt-x, Ctrl-Right, ü, Escape, Backspace, Enter', async () => {
    const page = await open(shared.browser, 'compass');
    await walk(page, [press('ArrowUp'), nothing, press('F1'), nothing, chord('Alt', 'x'), nothing,
                      chord('Control', 'ArrowRight'), nothing, type('ü'), press('Escape'), press('Backspace'),
                      press('Enter')]);
    assert.equal(await status(page), '0');
    const answers = (await history(page)).split('\n').filter(row => row.startsWith(PROMPT.slice(0, 20)) ||
                                                                row.startsWith('Beenden Sie'));
    assert.deepEqual(answers, [
      PROMPT + '  ' + RETRY, PROMPT + ' H' + RETRY,   // Up: 0, 72
      PROMPT + '  ' + RETRY, PROMPT + ' ;' + RETRY,   // F1: 0, 59
      PROMPT + '  ' + RETRY, PROMPT + ' -' + RETRY,   // Alt-x: 0, 45
      PROMPT + '  ' + RETRY, PROMPT + ' t' + RETRY,   // Ctrl-Right: 0, 116
      PROMPT + ' ü' + RETRY,                          // 129
      PROMPT + ' ←' + RETRY,                          // Escape alone: 27
      PROMPT + RETRY,                                 // Backspace: 8, back over the blank
      'Beenden Sie eine Richtungstaste (n, s, o, w):', // Enter: 13
    ]);
    await done(page);
  });

  test('echo as at the PC: 10 goes down in the same column, 7 rings, 13 goes to the line start', async () => {
    const page = await open(shared.browser, 'compass');
    await walk(page, [chord('Control', 'j'), chord('Control', 'g'), press('Enter')]);
    assert.equal(await status(page), '0');
    const shown = await rows(page);
    assert.equal(shown[2], PROMPT);
    assert.equal(shown[3], ' '.repeat(PROMPT.length + 1) + RETRY); // the retry text below the echo's column
    assert.equal(shown[6], PROMPT + ' ' + RETRY);                    // 7 rings, and moves nothing
    await done(page);
  });

  test('typed before the program has loaded are kept', async () => {
    const slow = await serve({ 'compass.js': 1500 });
    const page = await open(shared.browser, 'compass', slow, 'domcontentloaded');
    await page.waitForSelector('.xterm-helper-textarea:focus');
    await page.keyboard.type('nno');
    assert.equal(await page.evaluate(() => typeof createProgram), 'undefined'); // not loaded yet
    await waitFor(page, 'Ihre Position ist 11, 8');
    await page.keyboard.press('Enter');
    assert.equal(await status(page), '0');
    await done(page);
    slow.close();
  });
});

describe('typed lines', () => {
  test('are edited: Backspace, Ctrl-U, and never past the line\'s start', async () => {
    const page = await open(shared.browser, 'limitecho');
    await waitFor(page, 'Geben Sie ein Zahl ein:');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('99');
    await chord('Control', 'u')(page);
    await page.keyboard.type('19');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('50');
    await page.keyboard.press('Enter');
    assert.equal(await status(page), '0');
    assert.deepEqual((await rows(page)).slice(0, 3),
                     ['Geben Sie ein Zahl ein: 150', 'Die Zahl 150 ist grösser als 100', '']);
    await done(page);
  });

  test('end with Ctrl-D on an empty line, and a failed read ends too: status 1', async () => {
    for (const [program, keys] of [['limit', [chord('Control', 'd')]], ['platters', [type('abc'), press('Enter')]]]) {
      const page = await open(shared.browser, program);
      await waitFor(page, 'ein:');
      for (const key of keys)
        await key(page);
      assert.equal(await status(page), '1');
      await done(page);
    }
  });

  test('Ctrl-C ends the program as an interrupt: status 130', async () => {
    const page = await open(shared.browser, 'quotient');
    await waitFor(page, 'Geben Sie den Dividend ein:');
    await page.keyboard.type('12');
    await chord('Control', 'c')(page);
    assert.equal(await status(page), '130');
    assert.equal((await rows(page))[0], 'Geben Sie den Dividend ein: 12^C');
    await done(page);
  });

  test('pasted lines are lines', async () => {
    const page = await open(shared.browser, 'quotient');
    await waitFor(page, 'Geben Sie den Dividend ein:');
    await page.evaluate(() => document.querySelector('.xterm-helper-textarea').dispatchEvent(
      Object.assign(new Event('paste', { bubbles: true }),
                    { clipboardData: { getData: () => '9\n4\nn\n' } })));
    assert.equal(await status(page), '0');
    assert.ok((await text(page)).includes('Der Quotient ist 2 , Der Rest ist 1'));
    await done(page);
  });
});

describe('the end', () => {
  test('treasure found: status 0, and the screen stays', async () => {
    const page = await open(shared.browser, 'treasure');
    await walk(page, [type('w'), type('w'), type('w'), type('s')]);
    assert.equal(await status(page), '0');
    assert.equal((await rows(page))[9], 'Sie haben den Schatz gefunden');
    await done(page);
  });

  test('shades shows the key alone', async () => {
    const page = await open(shared.browser, 'shades');
    await new Promise(resolve => setTimeout(resolve, 300));
    await page.keyboard.type('x');
    assert.equal(await status(page), '0');
    assert.deepEqual((await rows(page)).filter(row => row !== ''), ['x']);
    await done(page);
  });

  test('a new start runs the program afresh', async () => {
    const page = await answeredLimit(shared.browser, 150);
    await page.click('#again');
    assert.equal(await page.$eval('#status', e => e.textContent), '');
    await waitFor(page, 'ein:');
    assert.ok(!(await text(page)).includes('150'));
    await page.keyboard.type('5\n');
    assert.equal(await status(page), '0');
    assert.equal((await rows(page))[0], 'Geben Sie eine Zahl ein: 5');
    await done(page);
  });
});

test('the zip holds the site', () => {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'pcdialoge-zip-'));
  execFileSync('cpack', ['-G', 'ZIP', '-B', out, '--config', path.join(process.env.BUILD_DIR, 'CPackConfig.cmake')]);
  const zip = path.join(out, 'pcdialoge-1.0.0-web.zip');
  const listed = execFileSync('cmake', ['-E', 'tar', 'tf', zip]).toString().split('\n');
  for (const file of ['index.html', 'app.js', 'xterm.js', 'xterm.css', 'style.css', 'manual/quotient.html', ...PROGRAMS.map(name => name + '.js')])
    assert.ok(listed.includes('pcdialoge-1.0.0-web/' + file), file);
  fs.rmSync(out, { recursive: true, force: true });
});

test('the list names the nine programs, each a link to its page', async () => {
  const page = await open(shared.browser, null);
  const links = await page.$$eval('dl dt a', as => as.map(a => a.getAttribute('href')));
  assert.deepEqual(links, PROGRAMS.map(name => 'index.html?program=' + name));
  await done(page);
});
