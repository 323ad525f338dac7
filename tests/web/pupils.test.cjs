// The page as every pupil meets it: heard by a screen reader from the first
// prompt to the end, a transcript no key meant for the program wipes, the
// keys the help's list gives, touch laptops as laptops, and more below.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, test } = require('node:test');
const { PROMPT, launch, close, serve, sharedForTheFile, url_of, open, onPhone, history, until, waitFor, status, done } =
  require('./browser.cjs');
const { SITE } = require('../../site/tools/browser.cjs');

const shared = sharedForTheFile();

const onTerminal = page => page.evaluate(() => document.activeElement === document.querySelector('.xterm-helper-textarea'));
// What the page's live region has said, in order.
const said = page => page.$$eval('#spoken p', paragraphs => paragraphs.map(p => p.textContent));
// The names and descriptions of the accessibility tree, all in one text.
const tree = async page => JSON.stringify(await page.accessibility.snapshot({ interestingOnly: false }));

describe('a screen reader hears', () => {
  const cases = [
    // program, its prompt, a number, the answer to it
    ['limit', 'Geben Sie eine Zahl ein:', 150, 'Diese Zahl ist grösser als 100'],
    ['limitecho', 'Geben Sie ein Zahl ein:', 150, 'Die Zahl 150 ist grösser als 100'],
    ['limitboth', 'Geben Sie eine Zahl ein:', 150, 'Diese Zahl ist grösser als 100'],
    ['platters', 'Geben Sie 33, 45, oder 75 ein:', 45, 'Single-Auswahl'],
  ];
  for (const [program, prompt, number, answer] of cases) {
    test(`${program}: the first prompt, then the answer and the end whole, the focus staying on the terminal`, async () => {
      const page = await open(shared.browser, program);
      await waitFor(page, prompt);
      await until(page, () => document.querySelectorAll('#spoken p').length > 0, { polling: 10 });
      assert.deepEqual(await said(page), [prompt]);
      await page.keyboard.type(number + '\n');
      assert.equal(await status(page), '0');
      await new Promise(resolve => setTimeout(resolve, 1000)); // long enough for the old blur to have emptied it
      const spoken = await said(page);
      assert.ok(spoken.at(-1).startsWith(answer), spoken.at(-1));
      assert.deepEqual(spoken.slice(0, -1), [prompt], 'the typed digits are not said: the screen reader says each key');
      assert.match(await page.$eval('#ended', e => e.textContent), /^Programm beendet, Status 0\./);
      assert.ok(await onTerminal(page), 'the focus did not move');
      const heard = await tree(page);
      assert.ok(heard.includes(answer) && !heard.includes('Too much output'));
      await done(page);
    });
  }

  test('on a phone: each output once, in German only, however long the run; the echo not twice', async () => {
    const page = await onPhone(shared, 'compass');
    await waitFor(page, PROMPT);
    await page.focus('#touch-input');
    const keys = 'nsnsnsnsnsnsnsnsnsnsnsnsnsnsnsnsnsnsnsns'; // 40 keys, 80 lines and more
    for (const [i, key] of [...keys].entries()) {
      await page.keyboard.type(key);
      await waitFor(page, PROMPT, i + 2);
    }
    await until(page, count => document.querySelectorAll('#spoken p').length >= count, { polling: 10 }, 8);
    // The region takes an output after the frame that shows it: the last one, a moment after the screen.
    await until(page, last => document.querySelector('#spoken p:last-child').textContent.startsWith(last), { polling: 10 },
                'Ihre Position ist 10, 10');
    const spoken = await said(page);
    assert.deepEqual(spoken.slice(-2), ['Ihre Position ist 10, 9\n' + PROMPT, 'Ihre Position ist 10, 10\n' + PROMPT]);
    const heard = await tree(page);
    assert.ok(!heard.includes('Too much output') && !heard.includes('navigate'), 'no English words');
    // Said once: the region's paragraphs are the outputs, with no echo of a key among them.
    assert.ok(spoken.every(text => text.startsWith('Ihre Position ist')), JSON.stringify(spoken));
    await done(page);
  });

  test('compass: an answer goes into the live region after the frame that shows it, not in the key\'s own task', async () => {
    const page = await open(shared.browser, 'compass');
    await waitFor(page, PROMPT);
    await until(page, () => document.querySelectorAll('#spoken p').length > 0, { polling: 10 });
    await page.evaluate(prompt => {
      window.seen = [];
      let frames = 0;
      const counted = () => { ++frames; requestAnimationFrame(counted); };
      requestAnimationFrame(counted);
      window.addEventListener('keydown', () => { frames = 0; }, true);
      const shown = () => document.querySelector('.xterm-rows').textContent.split(prompt).length - 1;
      new MutationObserver(() => window.seen.push([frames, shown()]))
        .observe(document.getElementById('spoken'), { childList: true });
    }, PROMPT);
    await page.keyboard.press('x');
    await waitFor(page, PROMPT, 2);
    await until(page, () => window.seen.length > 0, { polling: 10 });
    const [[frames, prompts]] = await page.evaluate(() => window.seen);
    assert.ok(frames >= 1, 'the region changed before a frame was drawn');
    assert.equal(prompts, 2, 'the answer was on the screen');
    await done(page);
  });

  test('on a phone the cursor shows where the next character goes, though the page\'s field has the focus', async () => {
    const page = await onPhone(shared, 'limit');
    await waitFor(page, 'ein:');
    await page.waitForSelector('.xterm-rows .xterm-cursor');
    const cursor = await page.$eval('.xterm-rows .xterm-cursor', c => [c.className.includes('xterm-cursor-block'),
                                                                       getComputedStyle(c).backgroundColor]);
    assert.deepEqual(cursor, [true, 'rgb(170, 170, 170)']);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'touch-input');
    await done(page);
  });

  test('on a phone the rows can be explored by touch: the page\'s field lies over none of them', async () => {
    const page = await onPhone(shared, 'compass');
    await waitFor(page, PROMPT);
    const boxes = await page.evaluate(() => {
      const box = element => element.getBoundingClientRect().toJSON();
      return { field: box(document.getElementById('touch-input')),
               rows: [...document.querySelectorAll('.xterm-accessibility-tree > div')].map(box) };
    });
    const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    assert.equal(boxes.rows.length, 25);
    assert.deepEqual(boxes.rows.filter(row => overlaps(row, boxes.field)), []);
    assert.ok((await tree(page)).includes(PROMPT), 'the rows are in the tree');
    await done(page);
  });
});

describe('keys', () => {
  test('a second Enter after the end and a held Enter leave the transcript as it is', async () => {
    const page = await open(shared.browser, 'limit');
    await waitFor(page, 'ein:');
    await page.keyboard.down('Enter');
    await page.keyboard.type('150');
    await page.keyboard.up('Enter');
    await page.keyboard.type('\n');
    assert.equal(await status(page), '0');
    const transcript = await history(page);
    await page.keyboard.press('Enter');
    for (let i = 0; i < 10; ++i)
      await page.keyboard.down('Enter'); // held: the key repeats
    await page.keyboard.up('Enter');
    await new Promise(resolve => setTimeout(resolve, 300));
    assert.equal(await history(page), transcript);
    assert.equal(await page.$eval('#status', e => e.textContent), '0');
    await done(page);
  });

  test('F1, F3, F7, F10, F11, F12, PageUp, PageDown and Shift+Tab go to the program alone', async () => {
    const page = await open(shared.browser, 'compass');
    await waitFor(page, PROMPT);
    await page.evaluate(() => {
      window.taken = [];
      window.addEventListener('keydown', event => {
        if (!event.defaultPrevented)
          window.taken.push(event.key);
        event.preventDefault(); // recorded, not done
      });
    });
    const keys = ['F1', 'F3', 'F7', 'F10', 'F11', 'F12', 'PageUp', 'PageDown'];
    for (const [i, key] of keys.entries()) {
      await page.keyboard.press(key);
      await waitFor(page, PROMPT, 2 * i + 3); // each key two codes, each answered
    }
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    await waitFor(page, PROMPT, 2 * keys.length + 2);
    assert.deepEqual(await page.evaluate(() => window.taken.filter(key => key !== 'Shift')), []);
    assert.ok(await onTerminal(page));
    await done(page);
  });

  test('F6 is named where the terminal is met, and the terminal\'s field keeps no text', async () => {
    const page = await open(shared.browser, 'compass');
    await waitFor(page, PROMPT);
    const described = await page.evaluate(() => {
      const textarea = document.querySelector('.xterm-helper-textarea');
      const way = document.getElementById(textarea.getAttribute('aria-describedby'));
      const box = way.getBoundingClientRect();
      return { text: way.textContent, inView: box.bottom <= innerHeight && box.top >= 0 };
    });
    assert.match(described.text, /F6/);
    assert.ok(described.inView, 'above the fold');
    for (const [i, key] of [...'nnoxswwü'].entries()) {
      await page.keyboard.type(key);
      await waitFor(page, PROMPT, i + 2);
    }
    await until(page, () => document.querySelector('.xterm-helper-textarea').value === '', { timeout: 2000 });
    const focused = await page.accessibility.snapshot({ root: await page.$('.xterm-helper-textarea') });
    assert.equal(focused.value ?? '', '');
    assert.match(focused.description ?? '', /F6/);
    await done(page);
  });
});

describe('how to start again, as the pupil\'s layout has it', () => {
  const cases = [
    // the layout, its page, what the end says of a new start, what the way out above the terminal says
    ['a desktop', () => open(shared.browser, 'limit'), 'Neu starten: F6, dann Enter.', /^F6 führt aus dem Terminal/],
    ['a phone', () => onPhone(shared, 'limit'), 'Neu starten: Tippen Sie auf „Neu starten“.', /^Unter dem Terminal: .*„Neu starten“/],
  ];
  for (const [layout, opened, again, way] of cases) {
    test(`on ${layout}`, async () => {
      const page = await opened();
      await waitFor(page, 'ein:');
      if (await page.$('#touch-input'))
        await page.focus('#touch-input');
      await page.keyboard.type('150\n');
      assert.equal(await status(page), '0');
      await until(page, () => document.getElementById('ended').textContent !== '');
      assert.equal(await page.$eval('#ended', e => e.textContent), 'Programm beendet, Status 0. ' + again);
      assert.match(await page.$eval('#way-out', e => e.textContent), way);
      await done(page);
    });
  }
});

describe('touch laptops and number prompts', () => {
  // A laptop with a touch screen: touch points, a touch pointer beside the
  // touchpad, which is the primary pointer.
  async function onTouchLaptop(program) {
    const page = await shared.browser.newPage();
    page.errors = [];
    page.on('pageerror', error => page.errors.push(error.message));
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(Navigator.prototype, 'maxTouchPoints', { get: () => 10 });
      const media = window.matchMedia.bind(window);
      const laptop = { '(pointer: coarse)': false, '(any-pointer: coarse)': true, '(any-pointer: fine)': true };
      window.matchMedia = query => (query in laptop ? { ...media(query), matches: laptop[query] } : media(query));
    });
    await page.goto(url_of(shared.server) + '?program=' + program);
    return page;
  }

  test('a touch laptop is a laptop: no field over the terminal, a drag selects, Ctrl+C copies, the wheel scrolls back',
       async () => {
    const page = await onTouchLaptop('quotient');
    await waitFor(page, 'Dividend ein:');
    assert.equal(await page.$$eval('#touch-input, #keybar', found => found.length), 0);
    for (let i = 0; i < 9; ++i) {
      await page.keyboard.type('9\n4\nj\n');
      await waitFor(page, 'Dividend ein:', i + 2);
    }
    const box = await (await page.$('.xterm-screen')).boundingBox();
    await page.mouse.move(box.x + 5, box.y + 5);
    await page.mouse.down();
    await page.mouse.move(box.x + 200, box.y + 5, { steps: 5 });
    await page.mouse.up();
    assert.ok(await page.evaluate(() => document.getElementById('terminal').terminal.hasSelection()), 'selected');
    await page.keyboard.down('Control');
    await page.keyboard.press('c');
    await page.keyboard.up('Control');
    assert.equal(await page.$eval('#status', e => e.textContent), '', 'copied, not ended');
    await page.mouse.wheel({ deltaY: -400 });
    await until(page, () => {
      const buffer = document.getElementById('terminal').terminal.buffer.active;
      return buffer.viewportY < buffer.baseY;
    }, { timeout: 3000 });
    await done(page);
  });

  test('a number prompt offers the numeric keyboard, with the minus sign and Enter on the key bar', async () => {
    const page = await onPhone(shared, 'limitboth');
    await waitFor(page, 'Zahl ein:');
    assert.equal(await page.$eval('#touch-input', field => field.inputMode), 'numeric');
    const bar = label => page.evaluate(label => [...document.querySelectorAll('#keybar button')]
      .find(b => b.getAttribute('aria-label') === label || b.textContent === label).click(), label);
    await bar('Minus');
    await page.focus('#touch-input');
    await page.keyboard.type('5');
    await bar('Enter');
    assert.equal(await status(page), '0');
    assert.ok((await history(page)).includes('-5\nDiese Zahl ist nicht grösser als 100'));
    const walk = await onPhone(shared, 'compass');
    await waitFor(walk, PROMPT);
    assert.equal(await walk.$eval('#touch-input', field => field.inputMode), '');
    await done(walk);
    await done(page);
  });
});

test('on a phone, text pasted into the page\'s field keeps its lines', async () => {
  const page = await onPhone(shared, 'quotient');
  await waitFor(page, 'Dividend ein:');
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', '17\n5\nn\n');
    const field = document.getElementById('touch-input');
    field.focus();
    field.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  assert.equal(await status(page), '0');
  assert.ok((await history(page)).includes('Der Quotient ist 3 , Der Rest ist 2'));
  await done(page);
});

test('on a phone, lines inserted into the page\'s field in one go (a keyboard\'s clipboard strip) stay lines', async () => {
  const page = await onPhone(shared, 'quotient');
  await waitFor(page, 'Dividend ein:');
  await page.focus('#touch-input');
  const client = await page.createCDPSession();
  await client.send('Input.insertText', { text: '20\n6\nj\n' });
  await waitFor(page, 'Dividend ein:', 2);
  assert.ok((await history(page)).includes('Der Quotient ist 3 , Der Rest ist 2'), await history(page));
  await client.send('Input.insertText', { text: '9\r\n4\r\nn' }); // the last line without its end: no Enter yet
  await waitFor(page, '(j/n): n');
  assert.equal(await page.$eval('#status', e => e.textContent), '');
  await client.send('Input.insertText', { text: '\n' });
  assert.equal(await status(page), '0');
  await client.detach();
  await done(page);
});

describe('the list page and the words', () => {
  test('treasure\'s description gives nothing away, on the list or beside the program', async () => {
    const list = await open(shared.browser, null);
    const listed = await list.$eval('dl.programs', e => e.textContent);
    assert.ok(listed.includes('verstecktes Feld') && !/7, ?11/.test(listed), listed);
    await done(list);
    const page = await open(shared.browser, 'treasure');
    await waitFor(page, PROMPT);
    await page.waitForSelector('#about p');
    const help = await page.$eval('#help', e => e.textContent);
    assert.ok(!/7, ?11/.test(help), help);
    await done(page);
  });

  const asked = [
    // ?program=, what opens
    ['', 'the list'], ['Compass', 'compass'], ['LIMIT', 'limit'],
  ];
  for (const [name, opens] of asked) {
    test(`?program=${name} opens ${opens}`, async () => {
      const page = await open(shared.browser, null);
      await page.goto(url_of(null) + '?program=' + name);
      if (opens === 'the list') {
        assert.equal(await page.$$eval('dl.programs dt a', links => links.length), 9);
        assert.equal(await page.$$eval('[role=alert]', found => found.length), 0);
      } else {
        await waitFor(page, opens === 'compass' ? PROMPT : 'ein:');
        assert.equal(await page.$eval('h1', e => e.textContent), opens);
      }
      await done(page);
    });
  }

  test('the screen pictures keep their aspect, and a click on one opens its program', async () => {
    const page = await open(shared.browser, null);
    await until(page, () => [...document.querySelectorAll('dl img')].every(p => p.complete && p.naturalWidth > 0));
    const aspects = await page.$$eval('dl img', pictures => pictures.map(p => [
      Math.round(100 * p.naturalWidth / p.naturalHeight), Math.round(100 * p.width / p.height)]));
    assert.equal(aspects.length, 9);
    for (const [natural, shown] of aspects)
      assert.equal(shown, natural);
    await Promise.all([page.waitForNavigation(), page.click('dl img[src="screens/limitecho.png"]')]);
    await waitFor(page, 'Zahl ein:');
    assert.equal(await page.$eval('h1', e => e.textContent), 'limitecho');
    await done(page);
  });

  test('one spelling of keys and no English the pupil hears or sees, but the manual marked as English', async () => {
    const page = await open(shared.browser, 'quotient');
    await waitFor(page, 'Dividend ein:');
    await page.waitForSelector('#help');
    const words = await page.evaluate(() => {
      const shown = document.getElementById('page').cloneNode(true);
      shown.querySelectorAll('[lang=en], details, #terminal').forEach(english => english.remove());
      return shown.textContent;
    });
    assert.ok(!/Strg-|Ctrl|Terminal input|Too much/.test(words), words);
    assert.equal(await page.$eval('.xterm-helper-textarea', e => e.getAttribute('aria-label')), 'Terminal von quotient');
    const manual = await page.$eval('#help a[href="manual/quotient.html"]', a => [a.textContent, a.target]);
    assert.deepEqual(manual, ['Handbuch (englisch)', '_blank']);
    await done(page);
  });
});

test('the manual on a phone: in English, readable at 390 px without sideways scrolling, with a way back to its program',
     async () => {
  for (const program of ['quotient', 'compass']) {
    const page = await shared.browser.newPage();
    page.errors = [];
    page.on('pageerror', error => page.errors.push(error.message));
    await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
    await page.goto(url_of(shared.server).replace('index.html', 'manual/' + program + '.html'));
    const laid = await page.evaluate(() => ({
      lang: document.documentElement.lang,
      wide: document.documentElement.scrollWidth,
      text: Math.min(...[...document.querySelectorAll('p')].map(p => parseFloat(getComputedStyle(p).fontSize))),
      line: Math.min(...[...document.querySelectorAll('p')].filter(p => p.textContent.trim().length > 60)
        .map(p => p.getBoundingClientRect().width)),
    }));
    assert.equal(laid.lang, 'en');
    assert.ok(laid.wide <= 390, `the page is ${laid.wide} px wide`);
    assert.ok(laid.text >= 16, `text of ${laid.text} px`);
    assert.ok(laid.line >= 300, `a paragraph of ${laid.line} px across`);
    await Promise.all([page.waitForNavigation({ waitUntil: 'domcontentloaded' }), page.tap('a.back')]);
    assert.ok(page.url().endsWith('/index.html?program=' + program), page.url());
    await waitFor(page, program === 'compass' ? PROMPT : 'Dividend');
    await done(page);
  }
});

describe('a slow network', () => {
  // The layout's shifts, summed from the page's start, as the browser scores them.
  const watchShifts = page => page.evaluateOnNewDocument(() => {
    window.shifted = 0;
    new PerformanceObserver(list => { for (const entry of list.getEntries()) window.shifted += entry.value; })
      .observe({ type: 'layout-shift', buffered: true });
  });

  for (const [width, height, phone] of [[1366, 768, false], [390, 844, true]]) {
    test(`at ${width} px: progress in the terminal's place, nothing moves when it comes, and keys typed meanwhile are kept`,
         async () => {
      const slow = await serve({ 'xterm.js': 1500 });
      const page = await shared.browser.newPage();
      page.errors = [];
      page.on('pageerror', error => page.errors.push(error.message));
      await page.setViewport({ width, height, isMobile: phone, hasTouch: phone });
      await watchShifts(page);
      await page.goto(url_of(slow) + '?program=compass', { waitUntil: 'domcontentloaded' });
      await until(page, () => /2 von 3 Dateien/.test(document.querySelector('#terminal .loading').textContent),
                                 { polling: 10 });
      const waiting = await page.$eval('#terminal', box => [box.querySelector('progress').value, box.offsetHeight]);
      assert.equal(waiting[0], 2); // the program's file and xterm.css; xterm.js held back
      assert.ok(waiting[1] > 200, `a box of ${waiting[1]} px kept for the terminal`);
      assert.equal(await page.$('.xterm'), null, 'the terminal is not there yet');
      await page.keyboard.type('nno');
      await page.waitForSelector('.xterm-rows');
      await waitFor(page, 'Ihre Position ist 11, 8');
      await new Promise(resolve => setTimeout(resolve, 300)); // the help below, laid out
      const shifted = await page.evaluate(() => window.shifted);
      assert.ok(shifted < 0.01, `the layout shifted by ${shifted}`);
      await done(page);
      slow.close();
    });
  }

  test('every text file has its gzip and brotli copies beside it, the same bytes, and the script is minified', () => {
    const zlib = require('node:zlib');
    const texts = fs.readdirSync(SITE, { recursive: true })
      .filter(name => /\.(html|js|css|txt)$/.test(name) && !name.startsWith('einmaleins-page')); // the kit's example page: its own
    assert.ok(texts.length > 20, texts.join(' '));
    for (const name of texts) {
      const bytes = fs.readFileSync(path.join(SITE, name));
      assert.deepEqual(zlib.gunzipSync(fs.readFileSync(path.join(SITE, name + '.gz'))), bytes, name + '.gz');
      assert.deepEqual(zlib.brotliDecompressSync(fs.readFileSync(path.join(SITE, name + '.br'))), bytes, name + '.br');
    }
    const size = name => fs.statSync(path.join(SITE, name)).size;
    assert.ok(size('xterm.js.br') < size('xterm.js') / 4, 'xterm.js in brotli');
    assert.ok(fs.readFileSync(path.join(SITE, 'app.js'), 'utf8').split('\n').length < 50, 'app.js minified');
  });
});

test('offline after the first visit over http, under the README\'s policy: the list and another program, then an update taken',
     async () => {
  const CSP = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self' data:; " +
              "style-src 'self' 'unsafe-inline'; img-src 'self' data:";
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'pcdialoge-offline-'));
  fs.cpSync(SITE, root, { recursive: true });
  const server = await serve({}, [], { 'Content-Security-Policy': CSP }, root);
  const port = server.address().port;
  const base = url_of(server);
  const context = await shared.browser.createBrowserContext();
  const visit = async (program, errors = []) => {
    const page = await context.newPage();
    page.errors = errors;
    page.on('pageerror', error => page.errors.push(error.message));
    await page.goto(base + (program ? '?program=' + program : ''));
    return page;
  };
  const kept = page => page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return caches.keys();
  });
  const first = await visit(null);
  await until(first, () => navigator.serviceWorker.controller !== null, { polling: 50, timeout: 20000 });
  const [version] = await kept(first);
  assert.match(version, /^pcdialoge-[0-9a-f]{16}$/);
  await first.close();

  server.closeAllConnections();
  await new Promise(resolve => server.close(resolve));
  const list = await visit(null);
  assert.ok(await list.$('a[href="index.html?program=treasure"]'), 'the list, offline');
  await done(list);
  const limit = await visit('limit');
  await waitFor(limit, 'ein:');
  await limit.keyboard.type('150\n');
  assert.equal(await status(limit), '0');
  await limit.close();

  // A new version on the server: taken at the next visit, the old one dropped.
  const worker = path.join(root, 'service-worker.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const VERSION = '[0-9a-f]+'/, "const VERSION = 'fedcba9876543210'"));
  await new Promise(resolve => server.listen(port, '127.0.0.1', resolve));
  const again = await visit(null);
  await again.evaluate(() => navigator.serviceWorker.getRegistration().then(found => found.update()));
  await until(again, async () => JSON.stringify(await caches.keys()) === '["pcdialoge-fedcba9876543210"]',
                              { polling: 100, timeout: 20000 });
  await done(again);
  await context.close();
  server.close();
  fs.rmSync(root, { recursive: true });
});

describe('print, colours, motion', () => {
  test('printing prints the whole transcript, dark on white', async () => {
    const page = await open(shared.browser, 'quotient');
    await waitFor(page, 'Dividend ein:');
    for (let i = 0; i < 14; ++i) {
      await page.keyboard.type('9\n4\nj\n');
      await waitFor(page, 'Dividend ein:', i + 2);
    }
    const transcript = (await history(page)).trimEnd();
    assert.ok(transcript.split('\n').length > 40);
    await page.pdf(); // printed as the browser prints: its beforeprint, its print media
    await page.emulateMediaType('print');
    const printed = await page.$eval('#transcript', e => {
      const style = getComputedStyle(e);
      return { text: e.textContent, shown: style.display !== 'none', color: style.color, background: getComputedStyle(document.body).backgroundColor,
               terminal: getComputedStyle(document.getElementById('terminal')).display };
    });
    assert.equal(printed.text, transcript);
    assert.deepEqual([printed.shown, printed.color, printed.background, printed.terminal],
                     [true, 'rgb(0, 0, 0)', 'rgb(255, 255, 255)', 'none']);
    await done(page);
  });

  test('a run longer than the terminal keeps: the printout says first that the lines before are gone, and the end below',
       async () => {
    const page = await open(shared.browser, 'quotient');
    await waitFor(page, 'Dividend ein:');
    const printed = async () => {
      await page.pdf(); // printed as the browser prints: its beforeprint, its print media
      await page.emulateMediaType('print');
      const seen = await page.evaluate(() => {
        const [transcript, ended] = ['transcript', 'ended'].map(id => document.getElementById(id));
        return { text: transcript.textContent, ended: ended.textContent, shown: getComputedStyle(ended).display !== 'none',
                 below: ended.getBoundingClientRect().top >= transcript.getBoundingClientRect().bottom };
      });
      await page.emulateMediaType('screen');
      return seen;
    };
    // 300 turns pasted, 1204 lines: the terminal keeps 1025 of them.
    await page.evaluate(() => document.getElementById('terminal').terminal.paste('9\n4\nj\n'.repeat(299) + '9\n4\nn\n'));
    assert.equal(await status(page, 30000), '0');
    await until(page, () => document.getElementById('ended').textContent !== '');
    const long = await printed();
    const [first, ...kept] = long.text.split('\n');
    assert.equal(first, '[Die Zeilen davor sind nicht mehr da: Das Terminal behält nur die letzten 1025 Zeilen eines Laufs.]');
    assert.equal(kept.join('\n'), (await history(page)).trimEnd());
    assert.deepEqual([long.ended.startsWith('Programm beendet, Status 0.'), long.shown, long.below], [true, true, true]);
    // A new start, a short run: nothing of it is gone.
    await page.click('#again');
    await waitFor(page, 'Dividend ein:');
    await page.keyboard.type('9\n4\nn\n');
    assert.equal(await status(page), '0');
    const short = await printed();
    assert.equal(short.text, (await history(page)).trimEnd());
    await done(page);
  });

  test('a dark colour scheme is followed', async () => {
    const page = await shared.browser.newPage();
    page.errors = [];
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    await page.goto(url_of(null) + '?program=compass');
    await waitFor(page, PROMPT);
    const [background, color] = await page.$eval('body', e => [getComputedStyle(e).backgroundColor, getComputedStyle(e).color]);
    assert.deepEqual([background, color], ['rgb(24, 24, 24)', 'rgb(232, 232, 232)']);
    await done(page);
  });

  test('reduced motion: the cursor does not blink', async () => {
    const page = await shared.browser.newPage();
    page.errors = [];
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await page.goto(url_of(null) + '?program=compass');
    await waitFor(page, PROMPT);
    let seen = '';
    for (let i = 0; i < 15; ++i, await new Promise(resolve => setTimeout(resolve, 100)))
      seen += await page.$eval('.xterm-rows .xterm-cursor', c => (getComputedStyle(c).backgroundColor === 'rgb(170, 170, 170)' ? '#' : '.'));
    assert.match(seen, /^#+$/);
    await done(page);
  });

  test('the manual opens in a tab of its own while the program runs, with no question', async () => {
    const page = await open(shared.browser, 'limit', shared.server);
    await waitFor(page, 'ein:');
    await page.waitForSelector('#help a[hreflang=en]');
    let asked = false;
    page.on('dialog', dialog => { asked = true; return dialog.dismiss(); });
    const opened = shared.browser.waitForTarget(target => target.url().endsWith('/manual/limit.html'));
    await page.click('#help a[hreflang=en]');
    const manual = await (await opened).page();
    assert.equal(asked, false);
    assert.ok(page.url().includes('?program=limit'));
    await manual.close();
    await done(page);
  });
});

describe('hosting', () => {
  test('over plain http on a school\'s server: Ctrl+C copies the selection by the browser\'s own copy, and the help says so',
       async () => {
    const browser = await launch(['--host-resolver-rules=MAP schule.example 127.0.0.1']);
    const server = await serve();
    const page = await browser.newPage();
    page.errors = [];
    page.on('pageerror', error => page.errors.push(error.message));
    await page.goto('http://schule.example:' + server.address().port + '/index.html?program=quotient');
    await waitFor(page, 'Dividend ein:');
    assert.deepEqual(await page.evaluate(() => [window.isSecureContext, typeof navigator.clipboard]), [false, 'undefined']);
    await page.evaluate(() => {
      document.addEventListener('copy', event => { window.copied = event.clipboardData.getData('text/plain'); });
      document.getElementById('terminal').terminal.selectLines(0, 0);
    });
    await page.keyboard.down('Control');
    await page.keyboard.press('c');
    await page.keyboard.up('Control');
    await until(page, () => window.copied !== undefined, { timeout: 3000 });
    assert.equal((await page.evaluate(() => window.copied)).trimEnd(), 'Geben Sie den Dividend ein:');
    assert.equal(await page.$eval('#status', e => e.textContent), '', 'copied, not ended');
    await page.waitForSelector('#help');
    assert.match(await page.$eval('#no-clipboard', e => e.textContent), /nicht über https/);
    await done(page);
    await close(browser);
    server.close();
  });
});

describe('a failed load says what to do', () => {
  const script = fs.readFileSync(path.join(SITE, 'limit.js'), 'latin1');
  const wasm = script.indexOf('base64,') + 'base64,'.length;
  const cases = [
    // what, limit.js as served (null: as built), the policy, the words
    ['a program file cut in half', script.slice(0, script.length / 2), null, /„limit.js“ fehlt oder ist beschädigt/],
    ['an empty program file', '', null, /„limit.js“ fehlt oder ist beschädigt/],
    ['a server\'s error page in place of the script', '<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1></body></html>',
     null, /„limit.js“ fehlt oder ist beschädigt/],
    ['a corrupted WebAssembly', script.slice(0, wasm + 40) + 'AAAAAAAAAAAAAAAA' + script.slice(wasm + 56), null,
     /„limit.js“ fehlt oder ist beschädigt/],
    ['a policy that forbids WebAssembly', null, "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:",
     /verbietet hier WebAssembly/],
  ];
  // The contrast of two CSS colours, as WCAG reckons it.
  const contrast = (a, b) => {
    const luminance = colour => {
      const [r, g, b] = colour.match(/\d+/g).slice(0, 3).map(v => v / 255)
        .map(v => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
  };
  for (const [what, served, policy, words] of cases) {
    test(what, async () => {
      const root = fs.mkdtempSync(path.join(os.tmpdir(), 'pupils-damaged-'));
      fs.cpSync(SITE, root, { recursive: true });
      if (served !== null)
        fs.writeFileSync(path.join(root, 'limit.js'), served, 'latin1');
      const server = await serve({}, [], policy ? { 'Content-Security-Policy': policy } : {}, root);
      const page = await open(shared.browser, 'limit', server);
      await page.waitForSelector('#terminal .error', { timeout: 10000 });
      const told = await page.$eval('#terminal .error', e => ({ text: e.textContent, role: e.getAttribute('role'),
        colour: getComputedStyle(e).color, background: getComputedStyle(e).backgroundColor }));
      assert.match(told.text, words);
      assert.match(told.text, /Neu starten/);
      assert.equal(told.role, 'alert');
      assert.ok(contrast(told.colour, told.background) >= 4.5, JSON.stringify(told));
      assert.equal(await page.$eval('#again', button => button.disabled), false);
      await Promise.all([page.waitForNavigation(), page.click('#again')]);
      await page.waitForSelector('#terminal .error', { timeout: 10000 });
      await page.close();
      server.close();
      fs.rmSync(root, { recursive: true, force: true });
    });
  }
});
