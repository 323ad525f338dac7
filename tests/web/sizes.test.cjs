// The terminal at every size a pupil sees it: zoomed on a desktop (the
// font fitted to the width alone), with a
// tablet's soft keyboard up, on a phone upright, turned and pinched, and
// its scrollbar beside the rows rather than over them.
'use strict';
const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const { sharedForTheFile, url_of, until, waitFor, done } = require('./browser.cjs');

const shared = sharedForTheFile();

// quotient's page at a window of `width` by `height` CSS pixels with
// `ratio` device pixels to each (a zoomed page: fewer CSS pixels, more
// device pixels to each), by touch or not.
async function at(program, [width, height, ratio, touch = false]) {
  const page = await shared.browser.newPage();
  page.errors = [];
  page.on('pageerror', error => page.errors.push(error.message));
  await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch });
  await page.goto(url_of(null) + '?program=' + program);
  return page;
}

// `runs` divisions (12 / 5, again), each four lines: output that scrolls past 25 rows from 7 runs on.
async function divide(page, runs, touch = false) {
  await waitFor(page, 'Dividend ein:');
  for (let run = 1; run <= runs; ++run) {
    if (touch)
      await page.focus('#touch-input');
    await page.keyboard.type('12\n5\n' + (run < runs ? 'j\n' : ''));
    await waitFor(page, run < runs ? 'Dividend ein:' : '(j/n):', run < runs ? run + 1 : run);
  }
}

// Where things are, in CSS pixels of the page: the cursor's row, the
// terminal's rows and its scrollbar, the key bar, the visible part of the window.
const boxes = page => page.evaluate(() => {
  const terminal = document.getElementById('terminal').terminal;
  const buffer = terminal.buffer.active;
  const rows = document.querySelector('.xterm-screen').getBoundingClientRect();
  const high = rows.height / terminal.rows;
  const top = rows.top + (buffer.baseY + buffer.cursorY - buffer.viewportY) * high;
  const box = selector => {
    const found = document.querySelector(selector)?.getBoundingClientRect();
    return found && { left: found.left, right: found.right, top: found.top, bottom: found.bottom };
  };
  return {
    font: terminal.options.fontSize, ratio: devicePixelRatio, width: innerWidth,
    cursor: { top, bottom: top + high }, rows: box('.xterm-screen'), bar: box('#keybar'),
    scrollbar: box('.xterm-scrollable-element > .scrollbar.vertical'),
    visible: { top: visualViewport.offsetTop, bottom: visualViewport.offsetTop + visualViewport.height },
  };
});

// Once the page has drawn two frames: what a resize or an output changes is done.
const frames = page => page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve))));

const inView = (what, { top, bottom }, visible) =>
  assert.ok(top >= visible.top - 0.5 && bottom <= visible.bottom + 0.5, what + ' ' + JSON.stringify([top, bottom, visible]));

describe('zoom', () => {
  // zoom, the window (1366 by 768 device pixels) as the page sees it zoomed, how much larger its text is at the least
  const cases = [
    ['100 %', [1366, 768, 1], 1],
    ['200 %', [683, 384, 2], 1.75],
    ['400 %', [342, 192, 4], 1.7],
  ];
  for (const [zoom, window, larger] of cases) {
    test(`${zoom}: the text enlarged as far as 80 columns fit the window, the page scrolled to the cursor's row`, async () => {
      const page = await at('quotient', window);
      await divide(page, 8);
      await frames(page); // the page follows the row once the frame that draws it is drawn
      const seen = await boxes(page);
      // 15 CSS pixels is the text at 100 %.
      assert.ok(seen.font * seen.ratio >= 15 * larger, JSON.stringify([seen.font, seen.ratio]));
      assert.ok(seen.rows.right <= seen.width, 'all 80 columns in the window');
      inView('the cursor\'s row', seen.cursor, seen.visible);
      await done(page);
    });
  }
});

test('a tablet\'s soft keyboard up in landscape: the cursor\'s row and the key bar stay in view, and after the next output too',
  async () => {
    const page = await at('quotient', [1024, 768, 1, true]);
    await divide(page, 3, true);
    // The keyboard takes 400 of the 768 pixels.
    await page.setViewport({ width: 1024, height: 368, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    await until(page, () => visualViewport.height === 368);
    await frames(page);
    const check = async step => {
      const seen = await boxes(page);
      inView(step + ': the key bar', seen.bar, seen.visible);
      inView(step + ': the cursor\'s row', seen.cursor, { top: seen.visible.top, bottom: seen.bar.top });
    };
    await check('up');
    await page.focus('#touch-input');
    await page.keyboard.type('j\n');
    await waitFor(page, 'Dividend ein:', 4);
    await frames(page);
    await check('typed');
    await done(page);
  });

describe('the scrollbar covers no cell', () => {
  const cases = [['a desktop', [1366, 768, 1]], ['a phone', [390, 844, 3, true]]];
  for (const [where, window] of cases) {
    test(`${where}: while output scrolls, the scrollbar is beside the 80th column`, async () => {
      const page = await at('quotient', window);
      await divide(page, 8, window[3]);
      const seen = await boxes(page);
      assert.ok(seen.scrollbar, 'a scrollbar is shown');
      assert.ok(seen.scrollbar.left >= seen.rows.right - 0.5, JSON.stringify([seen.scrollbar, seen.rows]));
      assert.ok(seen.scrollbar.right <= seen.width, 'the scrollbar in the window');
      await done(page);
    });
  }
});

describe('a phone\'s small letters', () => {
  test('upright: all 80 columns, a hint to turn the phone; turned: the letters larger, all 80 columns and 25 rows', async () => {
    const page = await at('limit', [390, 844, 3, true]);
    await waitFor(page, 'ein:');
    const upright = await boxes(page);
    assert.ok(upright.rows.right <= upright.width && upright.font >= 7, JSON.stringify(upright));
    assert.ok(await page.$eval('.turn', hint => hint.offsetHeight > 0 && /Quer gehalten/.test(hint.textContent)));
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    await until(page, () => document.getElementById('terminal').terminal.options.fontSize > 10);
    const turned = await boxes(page);
    assert.ok(turned.font >= 1.4 * upright.font, JSON.stringify([upright.font, turned.font]));
    assert.ok(turned.rows.right <= turned.width, 'all 80 columns turned');
    assert.ok(turned.rows.bottom - turned.rows.top <= 390, 'all 25 rows turned');
    assert.equal(await page.$eval('.turn', hint => hint.offsetHeight), 0, 'no hint once turned');
    inView('the cursor\'s row', turned.cursor, turned.visible);
    await done(page);
  });

  test('pinch zoom is allowed over the whole page and enlarges the letters, leaving the font and the 80 columns', async () => {
    const page = await at('limit', [390, 844, 3, true]);
    await waitFor(page, 'ein:');
    const scaling = await page.$eval('meta[name=viewport]', meta => meta.content);
    assert.doesNotMatch(scaling, /user-scalable\s*=\s*(no|0)|maximum-scale\s*=\s*[0-2](\.|,|$)/);
    // Nothing over the rows takes the two fingers for itself.
    const blocking = await page.$$eval('#terminal, #terminal *', all => all.map(e => getComputedStyle(e).touchAction)
      .filter(action => action !== 'auto' && action !== 'manipulation' && !action.includes('pinch-zoom')));
    assert.deepEqual(blocking, []);
    const before = await boxes(page);
    // Headless Chromium does not zoom for a synthesized pinch: the zoom it ends in, set as the browser would.
    const client = await page.createCDPSession();
    await client.send('Emulation.setPageScaleFactor', { pageScaleFactor: 3 });
    await until(page, () => visualViewport.scale > 2.9);
    await frames(page);
    const pinched = await page.evaluate(() => ({
      font: document.getElementById('terminal').terminal.options.fontSize, scale: visualViewport.scale,
      width: document.querySelector('.xterm-screen').offsetWidth,
    }));
    assert.equal(pinched.font, before.font, 'the font is not fitted anew');
    assert.equal(pinched.width, before.rows.right - before.rows.left, 'the 80 columns as they were');
    assert.ok(pinched.font * pinched.scale >= 20, JSON.stringify(pinched));
    // Zoomed, the fingers move the page, not the terminal's lines; back at 1, a swipe scrolls the lines again.
    const swipes = () => page.$eval('#terminal', screen => screen.classList.contains('swipe-scrolls'));
    assert.equal(await swipes(), false);
    await client.send('Emulation.setPageScaleFactor', { pageScaleFactor: 1 });
    await until(page, () => visualViewport.scale < 1.01);
    await frames(page);
    assert.equal(await swipes(), true);
    await done(page);
  });
});

test('on a phone a long press on a row selects and copies it; a tap still brings up the keyboard', async () => {
  const page = await shared.browser.newPage();
  page.errors = [];
  page.on('pageerror', error => page.errors.push(error.message));
  await shared.browser.defaultBrowserContext().overridePermissions(
    'http://127.0.0.1:' + shared.server.address().port, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  await page.goto(url_of(shared.server) + '?program=quotient');
  await divide(page, 1, true);
  const row = await page.evaluate(() => {
    const rows = document.querySelector('.xterm-screen').getBoundingClientRect();
    return { x: rows.left + 20, y: rows.top + 2.5 * rows.height / 25 }; // the third row: the quotient
  });
  const client = await page.createCDPSession();
  const finger = [{ x: row.x, y: row.y, radiusX: 5, radiusY: 5, force: 1, id: 1 }];
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: finger });
  await new Promise(resolve => setTimeout(resolve, 800));
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const copied = 'Der Quotient ist 2 , Der Rest ist 2';
  await until(page, wanted => navigator.clipboard.readText().then(text => text === wanted), { timeout: 3000 },
                             copied).catch(() => {});
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), copied);
  assert.equal(await page.evaluate(() => document.getElementById('terminal').terminal.getSelection().trim()), copied);
  // Said where it is seen and heard, without a move of the focus, and only for a moment.
  const told = await page.$eval('#copied', note => {
    const box = note.getBoundingClientRect();
    return { words: note.textContent, role: note.getAttribute('role'), focus: document.activeElement.id,
             seen: box.height > 0 && box.top >= visualViewport.offsetTop && box.bottom <= visualViewport.offsetTop + visualViewport.height,
             colours: [getComputedStyle(note).color, getComputedStyle(note).backgroundColor] };
  });
  assert.deepEqual(told, { words: 'Zeile kopiert.', role: 'status', focus: 'touch-input', seen: true,
                           colours: ['rgb(0, 0, 0)', 'rgb(255, 255, 255)'] });
  const heard = await page.accessibility.snapshot({ root: await page.$('#copied'), interestingOnly: false });
  assert.equal(heard.role, 'status');
  assert.ok(JSON.stringify(heard).includes('"Zeile kopiert."'), JSON.stringify(heard));
  await until(page, () => document.getElementById('copied').textContent === '', { timeout: 5000 });
  // A short tap selects nothing new: it brings up the keyboard.
  await page.touchscreen.tap(row.x, row.y + 40);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'touch-input');
  await done(page);
});

// A finger put down at `x`, `from`, drawn to `to` a few pixels at a time, and lifted.
async function swipe(page, x, from, to) {
  const client = await page.createCDPSession();
  const at = y => [{ x, y, radiusX: 5, radiusY: 5, force: 1, id: 1 }];
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(from) });
  const step = Math.sign(to - from) * 6;
  for (let y = from + step; Math.abs(to - y) >= Math.abs(step); y += step)
    await client.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(y) });
  await client.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(to) });
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await client.detach();
}

describe('scrolling back by touch', () => {
  for (const [device, window] of [['a phone', [390, 844, 3, true]], ['a tablet', [1024, 768, 1, true]]]) {
    test(`on ${device} a swipe over the terminal scrolls its lines back and on with the finger, the page still; typing goes back to the end`,
         async () => {
      const page = await at('quotient', window);
      await divide(page, 9, true); // 36 lines
      const place = () => page.evaluate(() => {
        const buffer = document.getElementById('terminal').terminal.buffer.active;
        return { back: buffer.baseY - buffer.viewportY, page: scrollY, focus: document.activeElement.id };
      });
      await page.evaluate(() => {
        window.pageMoved = 0;
        addEventListener('scroll', () => ++window.pageMoved);
      });
      const before = await place();
      assert.equal(before.back, 0);
      const { x, top, high } = await page.evaluate(() => {
        const rows = document.querySelector('.xterm-screen').getBoundingClientRect();
        return { x: rows.left + rows.width / 2, top: rows.top, high: rows.height / 25 };
      });
      // Down by eight rows and a half: eight lines back.
      await swipe(page, x, top + 4 * high, top + 12.5 * high);
      await frames(page);
      const back = await place();
      assert.deepEqual([back.back, back.page, back.focus], [8, before.page, before.focus]);
      // Up by three rows: three lines on.
      await swipe(page, x, top + 15 * high, top + 12 * high);
      await frames(page);
      assert.equal((await place()).back, 5);
      assert.equal(await page.evaluate(() => window.pageMoved), 0, 'the page did not scroll meanwhile');
      assert.equal(await page.evaluate(() => document.getElementById('terminal').terminal.getSelection()), '',
                   'no row selected by the swipe');
      await page.focus('#touch-input');
      await page.keyboard.type('j');
      await waitFor(page, '(j/n): j');
      assert.equal((await place()).back, 0);
      // A tap, the finger held still, still brings up the keyboard.
      await page.evaluate(() => document.activeElement.blur());
      await page.touchscreen.tap(x, top + 10 * high);
      assert.equal((await place()).focus, 'touch-input');
      await done(page);
    });
  }
});
