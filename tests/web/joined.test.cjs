// The page's modules joined up, where only a browser shows it: the list
// page's descriptions from programs.txt, the key bar's second row opened by
// a tap, a tablet's keyboard in the page's own field (its keys, the end of
// a composition, the way out), and a program that fails to load. (What
// each module does on its own is tested without a browser, in unit/.)
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { PROMPT, RETRY, serve, sharedForTheFile, open, onPhone, history, text, waitFor, status, done } =
  require('./browser.cjs');

const shared = sharedForTheFile();

// Each program's description, from the project's one list of them.
const DESCRIPTIONS = fs.readFileSync(path.join(__dirname, '..', '..', 'programs.txt'), 'utf8').split('\n')
  .filter(line => line && !line.startsWith('#')).map(line => line.split(/ +/).slice(3).join(' '));

// compass's answers to the keys: the rows of its prompt.
const answers = async page => (await text(page)).split('\n').filter(row => row.startsWith(PROMPT.slice(0, 20)) ||
                                                                        row.startsWith('Beenden Sie'));

test('the list page gives each program\'s description beside its name', async () => {
  const page = await open(shared.browser, null);
  const shown = await page.$$eval('dl.programs dd span', spans => spans.map(span => span.textContent));
  assert.deepEqual(shown, DESCRIPTIONS);
  await done(page);
});

test('the key bar: its signs named, a tap on "F1–F10 …" shows the function keys, and a tap on F10 sends F10', async () => {
  const page = await onPhone(shared, 'compass');
  await waitFor(page, PROMPT);
  const tap = async label => {
    const button = await page.evaluateHandle(wanted => [...document.querySelectorAll('#keybar button')]
      .find(b => b.textContent === wanted), label);
    const box = await button.boundingBox();
    assert.ok(box, label + ' is on the screen');
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  };
  assert.equal(await page.$eval('#keybar .more', row => row.offsetParent), null, 'closed at first');
  const named = await page.$$eval('#keybar button[aria-label]', keys => keys.map(key => key.textContent + ' ' + key.ariaLabel));
  assert.deepEqual(named, ['⌫ Rücktaste', '← Pfeil links', '↑ Pfeil hoch', '↓ Pfeil runter', '→ Pfeil rechts']);
  await tap('F1–F10 …');
  assert.equal(await page.$eval('#keybar button[aria-expanded]', toggle => toggle.ariaExpanded), 'true');
  await tap('F10');
  await waitFor(page, PROMPT, 3);
  assert.deepEqual((await answers(page)).slice(0, 2), [PROMPT + '  ' + RETRY, PROMPT + ' D' + RETRY]); // F10: 0, 68
  await done(page);
});

test('a tablet\'s keyboard in the page\'s own field: ← is a key for the program, not the field\'s caret; Enter ends',
     async () => {
  const page = await onPhone(shared, 'compass');
  await waitFor(page, PROMPT);
  await page.focus('#touch-input');
  const caret = () => page.$eval('#touch-input', field => [field.value, field.selectionStart]);
  const before = await caret();
  await page.keyboard.press('ArrowLeft');
  await waitFor(page, PROMPT, 3);
  assert.deepEqual(await caret(), before);
  await page.keyboard.press('Enter');
  await waitFor(page, 'Beenden Sie');
  assert.equal(await status(page), '0');
  assert.deepEqual(await answers(page), [PROMPT + '  ' + RETRY, PROMPT + ' K' + RETRY, // ←: 0, 75
                                         'Beenden Sie eine Richtungstaste (n, s, o, w):']);
  await done(page);
});

test('the end of a composition in the page\'s own field types what it changed, and empties the field', async () => {
  const page = await onPhone(shared, 'compass');
  await waitFor(page, PROMPT);
  // A keyboard that shows "nn" while composing and commits "nnn" with the composition's end, with no input event after it.
  await page.evaluate(async () => {
    const field = document.getElementById('touch-input');
    field.focus();
    field.dispatchEvent(new CompositionEvent('compositionstart', { data: '', bubbles: true }));
    field.value = ' nn';
    field.dispatchEvent(new InputEvent('input', { inputType: 'insertCompositionText', isComposing: true, bubbles: true }));
    await new Promise(resolve => setTimeout(resolve));
    field.value = ' nnn';
    field.dispatchEvent(new CompositionEvent('compositionend', { data: 'nnn', bubbles: true }));
    await new Promise(resolve => setTimeout(resolve));
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', keyCode: 13, bubbles: true, cancelable: true }));
  });
  assert.equal(await status(page), '0');
  assert.equal(await page.$eval('#touch-input', field => field.value), ' ');
  const positions = (await history(page)).split('\n').filter(row => row.startsWith('Ihre Position'));
  assert.equal(positions.at(-1), 'Ihre Position ist 10, 7');
  await done(page);
});

test('F6 in the page\'s own field leaves the terminal, for the key bar\'s first key', async () => {
  const page = await onPhone(shared, 'compass');
  await waitFor(page, PROMPT);
  await page.focus('#touch-input');
  await page.keyboard.press('F6');
  assert.deepEqual(await page.evaluate(() => [document.activeElement.className, document.activeElement.textContent]),
                   ['key', 'Enter']);
  await done(page);
});

test('a program file that fails to load leaves no word that it loads', async () => {
  const broken = await serve({}, ['compass.js']);
  try {
    const page = await open(shared.browser, 'compass', broken);
    await page.waitForSelector('#terminal .error');
    assert.equal(await page.$$eval('.loading', found => found.length), 0);
    await page.close(); // it reported the file not found
  } finally {
    broken.close();
  }
});
