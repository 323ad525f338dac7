// The site's figures, side by side in one run, medians, the page and its
// floor measured in turn: the time from navigation to the first prompt
// against a page that only opens xterm.js, the echo of a key against
// xterm.js echoing it in JavaScript, each program's file gzip'd (and what
// Asyncify costs), and quotient's 10,000 turns pasted at once, from the
// paste event to the last answer on the screen, against xterm.js alone
// given the same output bytes in one write, with its own options and with
// the page's (and against the Linux build at a pseudo-terminal, where that
// is built). The first prompt, the echo and the paste are printed against
// their goals.
//
//   node bench/web/measure.cjs [start] [echo] [sizes] [paste]   (all, without a part named; SITE_DIR, NODE_MODULES, LIMIT_WITHOUT_ASYNCIFY, LINUX_QUOTIENT set as the
//                                 web build's bench target sets them)
//   node bench/web/measure.cjs throttled   (named alone: compass's first prompt on a slow network, over http, and
//                                 that of the built site in SITE_BEFORE too, if set, in turn)
'use strict';
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const zlib = require('node:zlib');
const { PROGRAMS, launch, close, rows } = require('../../site/tools/browser.cjs');

const SITE = process.env.SITE_DIR;
const RUNS = 41;
// A key's echo waits for the frame that draws it: many keys, each after a
// pause of its own length, so that they meet the page at every moment of a
// frame, for a steady median.
const KEYS = 301;
// The goals: the page's first prompt and a key's echo in compass, each as
// a multiple of xterm.js alone.
const PROMPT_GOAL = 1.10;
const ECHO_GOAL = 1.20;
// The paste of 10,000 turns, as a multiple of xterm.js with the page's options given the same bytes.
const PASTE_GOAL = 1.5;

const sorted = values => [...values].sort((a, b) => a - b);
const median = values => sorted(values)[Math.floor(values.length / 2)];
const quartiles = values => [sorted(values)[Math.floor(values.length / 4)], sorted(values)[Math.floor(3 * values.length / 4)]];
const ms = value => value.toFixed(1).padStart(9) + ' ms';
const spread = values => `[${quartiles(values).map(q => q.toFixed(1)).join('-')}]`.padEnd(13);
const goal = (ratio, most) => `goal <= ${most.toFixed(2)}x: ${ratio <= most ? 'met' : 'NOT met'}`;

// The floor: the same terminal, opened by a page of a few lines, which
// writes the prompt itself and echoes each key in JavaScript; with the
// options given (xterm.js' own but the size, by default).
function floorPage(options = { cols: 80, rows: 25 }) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pcdialoge-floor-'));
  for (const name of ['xterm.js', 'xterm.css'])
    fs.copyFileSync(path.join(SITE, name), path.join(dir, name));
  fs.writeFileSync(path.join(dir, 'index.html'), `<!DOCTYPE html><html><head><meta charset="utf-8">
<link rel="icon" href="data:,"><link rel="stylesheet" href="xterm.css"><script src="xterm.js"></script></head>
<body><div id="terminal"></div><script>
const terminal = new Terminal(${JSON.stringify(options)});
terminal.open(document.getElementById('terminal'));
terminal.focus();
document.getElementById('terminal').terminal = terminal;
terminal.onData(data => terminal.write(data));
terminal.write('Geben Sie eine Zahl ein: ');
</script></body></html>`);
  return 'file://' + path.join(dir, 'index.html');
}

async function untilShown(page, what) {
  await page.waitForFunction(what => Array.from(document.querySelectorAll('.xterm-rows > div'),
                                                d => d.textContent).join('\n').includes(what),
                             { polling: 'mutation', timeout: 20000 }, what);
}

// Set in the page before its own scripts: a promise of the moment the
// prompt is on the screen. Puppeteer's waitForFunction would run its own
// script and a check at every change in the page while it loads (from its
// DOMContentLoaded on, which on the site comes before xterm.js is there and
// on the floor after the prompt is written), and so hold the site back more.
function watchForPrompt(prompt) {
  window.promptShown = new Promise(resolve => {
    const observer = new MutationObserver(() => {
      const rows = document.querySelector('.xterm-rows');
      if (rows && rows.textContent.includes(prompt)) {
        observer.disconnect();
        resolve();
      }
    });
    observer.observe(document, { childList: true, subtree: true, characterData: true });
  });
}

async function startUp(browser, url) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(watchForPrompt, 'Geben Sie eine Zahl ein:');
  const start = performance.now();
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await page.evaluate(() => window.promptShown);
  const took = performance.now() - start;
  await page.close();
  return took;
}

// Each url's times, the urls taking turns run by run.
async function inTurn(urls, once, runs = RUNS) {
  const times = urls.map(() => []);
  for (let i = 0; i < runs; ++i)
    for (let u = 0; u < urls.length; ++u)
      times[u].push(await once(urls[u], i));
  return times;
}

// Letters that none of the programs measured takes for more than a key to
// echo (compass answers each with the same lines), so many of them that the
// screen after a key is never the one before it.
const ECHOED = 'abcdefghijklm';

// Each key's echo: from the key sent, and from its keydown in the page, to
// the first change of the text on the screen (a change of the cursor alone
// is no echo); the pages stay open and take their keys in turn, each in a
// browser of its own, so that none is brought to the front (and redrawn,
// focused anew) before its key.
async function echoes(pages) {
  const browsers = [];
  const opened = [];
  for (const [url, ready] of pages) {
    browsers.push(await launch());
    const page = await browsers.at(-1).newPage();
    await page.goto(url);
    await untilShown(page, ready);
    await page.evaluate(() => window.addEventListener('keydown', event => { window.keyDown = event.timeStamp; }, true));
    opened.push(page);
  }
  const times = await inTurn(opened, async (page, i) => {
    await page.evaluate(() => {
      const rows = document.querySelector('.xterm-rows');
      const before = rows.textContent;
      window.changed = new Promise(resolve => new MutationObserver((_, observer) => {
        if (rows.textContent === before)
          return;
        observer.disconnect();
        resolve(performance.now());
      }).observe(rows, { childList: true, subtree: true, characterData: true }));
      window.sent = performance.now();
    });
    await page.keyboard.press(ECHOED[i % ECHOED.length]);
    const took = await page.evaluate(async () => {
      const changed = await window.changed;
      return [changed - window.sent, changed - window.keyDown];
    });
    await new Promise(resolve => setTimeout(resolve, 30 + Math.random() * 17));
    return took;
  }, KEYS);
  for (const own of browsers)
    await close(own);
  return times.map(keys => [keys.map(([sent]) => sent), keys.map(([, down]) => down)]);
}

// The ratio of two pages' medians in each third of the keys, taken in turn
// (0, 3, 6 ... 1, 4, 7 ...): how far the figure moves within one run.
function thirds(page, floor) {
  const third = (values, k) => values.filter((_, i) => i % 3 === k);
  return [0, 1, 2].map(k => (median(third(page, k)) / median(third(floor, k))).toFixed(2)).join(' ');
}

function sizes() {
  console.log('\neach program\'s own file (its WebAssembly inside), gzip -9:');
  for (const name of PROGRAMS) {
    const file = fs.readFileSync(path.join(SITE, name + '.js'));
    console.log('  %s %s KiB   (%s KiB before gzip)', name.padEnd(10), (zlib.gzipSync(file, { level: 9 }).length / 1024).toFixed(1).padStart(5),
                (file.length / 1024).toFixed(1).padStart(5));
  }
  // What Asyncify costs: limit linked without it (it could not wait for a key then).
  const gz = file => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length / 1024;
  const withIt = gz(path.join(SITE, 'limit.js'));
  const withoutIt = gz(process.env.LIMIT_WITHOUT_ASYNCIFY);
  console.log('  Asyncify: limit is %s KiB with it, %s KiB without: %s KiB, %s %%', withIt.toFixed(1), withoutIt.toFixed(1),
              (withIt - withoutIt).toFixed(1), (100 * (withIt - withoutIt) / withoutIt).toFixed(0));
  const largest = Math.max(...PROGRAMS.map(name => gz(path.join(SITE, name + '.js'))));
  console.log('  the largest: %s KiB of 64 KiB allowed', largest.toFixed(1));
}

const TURNS = 10000;
const PASTE = '7\n2\nj\n'.repeat(TURNS - 1) + '7\n2\nn\n';

// In the page: a promise of the moment the rows on the screen show `what`.
function shownOnTheRows(what) {
  const rows = document.querySelector('.xterm-rows');
  return new Promise(resolve => {
    const observer = new MutationObserver(() => {
      if (!rows.textContent.includes(what))
        return;
      observer.disconnect();
      resolve(performance.now());
    });
    observer.observe(rows, { childList: true, subtree: true, characterData: true });
  });
}
const LAST_ANSWER = 'Noch einmal? (j/n): n';

// The page, pasted at as a user pastes: a paste event on the terminal's own
// text area, from the event to the last answer on the screen; the bytes
// written to the terminal are kept.
async function pastedOnThePage(browser) {
  const page = await browser.newPage();
  await page.goto('file://' + path.join(SITE, 'index.html') + '?program=quotient');
  await untilShown(page, 'Geben Sie den Dividend ein:');
  await page.evaluate(() => {
    const terminal = document.getElementById('terminal').terminal;
    const write = terminal.write.bind(terminal);
    window.written = [];
    terminal.write = (data, done) => {
      window.written.push(typeof data === 'string' ? new TextEncoder().encode(data) : data);
      return write(data, done);
    };
  });
  await page.evaluate(`window.shownOnTheRows = ${shownOnTheRows}`);
  const took = await page.evaluate(async (text, last) => {
    const answered = window.shownOnTheRows(last);
    const data = new DataTransfer();
    data.setData('text/plain', text);
    const start = performance.now();
    document.querySelector('.xterm-helper-textarea').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    return (await answered) - start;
  }, PASTE, LAST_ANSWER);
  await page.waitForFunction(() => document.getElementById('status').textContent !== '', { timeout: 600000, polling: 'raf' });
  const bytes = await page.evaluate(() => {
    let all = '';
    for (const chunk of window.written)
      for (let i = 0; i < chunk.length; i += 8192)
        all += String.fromCharCode(...chunk.subarray(i, i + 8192));
    return btoa(all);
  });
  await page.close();
  return [took, bytes];
}

// The floor: xterm.js alone, given the same bytes in one write, until the last answer is on the screen.
async function writtenByXtermAlone(browser, floor, bytes) {
  const page = await browser.newPage();
  await page.goto(floor);
  await untilShown(page, 'Geben Sie eine Zahl ein:');
  await page.evaluate(`window.shownOnTheRows = ${shownOnTheRows}`);
  const took = await page.evaluate(async (encoded, last) => {
    const data = Uint8Array.from(atob(encoded), c => c.charCodeAt(0));
    const terminal = document.getElementById('terminal').terminal;
    terminal.reset();
    const answered = window.shownOnTheRows(last);
    const start = performance.now();
    terminal.write(data);
    return (await answered) - start;
  }, bytes, LAST_ANSWER);
  await page.close();
  return took;
}

// The Linux build at a pseudo-terminal, the same input typed at once.
function pastedAtAPty() {
  const script = `
import os, pty, select, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1]])
data = sys.stdin.buffer.read()
start = time.monotonic()
while True:
    ready_read, ready_write, _ = select.select([fd], [fd] if data else [], [])
    if ready_write:
        data = data[os.write(fd, data[:1024]):]
    if ready_read:
        try:
            if not os.read(fd, 65536):
                break
        except OSError:
            break
os.waitpid(pid, 0)
print(time.monotonic() - start)
`;
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const done = spawnSync('python3', ['-c', script, process.env.LINUX_QUOTIENT], { input: PASTE.replace(/\n/g, '\r') });
    times.push(1000 * Number(done.stdout.toString()));
  }
  return median(times);
}

// The page's terminal as the page makes it, for the floor with the same options.
async function pageOptions() {
  const setup = await import(pathToFileURL(path.join(__dirname, '..', '..', 'site', 'src', 'terminal_setup.js')).href);
  return setup.TERMINAL_OPTIONS;
}

async function startUps(browser, floor, reading, site) {
  console.log('navigation to the first prompt on the screen, median of %d [quartiles], in turn:', RUNS);
  const starts = await inTurn([floor, reading, site + '?program=limit'], url => startUp(browser, url));
  const [floorStart, readingStart, limitStart] = starts.map(median);
  const [floorStarts, readingStarts, limitStarts] = starts;
  console.log('  xterm.js alone                              %s %s 1.00x', ms(floorStart), spread(floorStarts));
  console.log('  ... in screen reader mode, as on the page   %s %s %sx', ms(readingStart), spread(readingStarts),
              (readingStart / floorStart).toFixed(2));
  console.log('  limit                                       %s %s %sx   (%sx the floor in screen reader mode; %s)',
              ms(limitStart), spread(limitStarts), (limitStart / floorStart).toFixed(2),
              (limitStart / readingStart).toFixed(2), goal(limitStart / floorStart, PROMPT_GOAL));
  console.log('  the page against xterm.js alone in each third of the runs: %s', thirds(limitStarts, floorStarts));
}

async function keyEchoes(floor, reading, site) {
  console.log('\nkey echo, from the key sent to the echo on the screen, median of %d keys [quartiles], key by key in turn:', KEYS);
  const echoed = await echoes([
    [floor, 'Geben Sie'], [reading, 'Geben Sie'], [site + '?program=limit', 'Geben Sie'],
    [site + '?program=compass', 'Richtungstaste']]);
  const [floorEcho, readingEcho, lineEcho, keyEcho] = echoed.map(([sent]) => median(sent));
  const [[floorSent, floorDown], [readingSent, readingDown], [lineSent, lineDown], [keySent, keyDown]] = echoed;
  const against = echo => `${(echo / floorEcho).toFixed(2)}x   (${(echo / readingEcho).toFixed(2)}x the floor in screen reader mode`;
  console.log('  xterm.js alone                              %s %s 1.00x', ms(floorEcho), spread(floorSent));
  console.log('  ... in screen reader mode, as on the page   %s %s %sx', ms(readingEcho), spread(readingSent),
              (readingEcho / floorEcho).toFixed(2));
  console.log('  limit, a line                               %s %s %s)', ms(lineEcho), spread(lineSent), against(lineEcho));
  console.log('  compass, a key                              %s %s %s; %s)', ms(keyEcho), spread(keySent), against(keyEcho),
              goal(keyEcho / floorEcho, ECHO_GOAL));
  console.log('  compass against xterm.js alone in each third of the keys: %s', thirds(keySent, floorSent));
  // The page's own share: from the key's event in the page, without the time the key takes to get there.
  const fromDown = values => `${ms(median(values))} ${spread(values)} ${(median(values) / median(floorDown)).toFixed(2)}x`;
  console.log('  from the keydown in the page: xterm.js alone %s, in screen reader mode %s,',
              ms(median(floorDown)).trim(), ms(median(readingDown)).trim());
  console.log('    limit %s, compass %s', fromDown(lineDown).trim(), fromDown(keyDown).trim());
}

async function pastes(browser, floor, same) {
  console.log('\nquotient, %d turns pasted at once, until the last answer is on the screen, median of 5, in turn:', TURNS);
  const page = [];
  const alone = [];
  const aloneSame = [];
  for (let i = 0; i < 5; ++i) {
    const [took, bytes] = await pastedOnThePage(browser);
    page.push(took);
    alone.push(await writtenByXtermAlone(browser, floor, bytes));
    aloneSame.push(await writtenByXtermAlone(browser, same, bytes));
    if (i === 0)
      console.log('  (%s bytes of output)', Buffer.from(bytes, 'base64').length);
  }
  const [web, floorPaste, floorSame] = [page, alone, aloneSame].map(median);
  console.log('  xterm.js alone, the same bytes in one write %s   %sx', ms(floorPaste), (floorPaste / floorSame).toFixed(2));
  console.log('  ... with the page\'s options                 %s   1.00x', ms(floorSame));
  console.log('  the page, from the paste event              %s   %sx   (%sx xterm.js with its own options; %s)', ms(web),
              (web / floorSame).toFixed(2), (web / floorPaste).toFixed(2), goal(web / floorSame, PASTE_GOAL));
  if (fs.existsSync(process.env.LINUX_QUOTIENT || '')) {
    const linux = pastedAtAPty();
    console.log('  Linux, at a pty                             %s   (the page %sx)', ms(linux), (web / linux).toFixed(2));
  }
}

// A slow network: Chromium DevTools' "Slow 3G" (2 s of latency, 50 kB/s down).
const SLOW_3G = { offline: false, latency: 2000, downloadThroughput: 50000, uploadThroughput: 37500 };
const THROTTLED_RUNS = 5;
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png' };

// A server of the site in `root` on the loopback address that sends a
// file's brotli or gzip copy where there is one and the browser takes it (as
// nginx's brotli_static and gzip_static do); `sent` counts the bytes.
function compressingServer(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(root, name);
    if (!file.startsWith(root) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const takes = String(request.headers['accept-encoding'] || '');
    const copy = [['br', '.br'], ['gzip', '.gz']].find(([coding, ending]) => takes.includes(coding) && fs.existsSync(file + ending));
    const body = fs.readFileSync(copy ? file + copy[1] : file);
    server.sent += body.length;
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                              ...(copy ? { 'Content-Encoding': copy[0] } : {}) });
    response.end(body);
  });
  server.sent = 0;
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The first prompt of compass from `server` on a first visit (a context of
// its own: no cache, no service worker), the network throttled: from
// navigation to the prompt on the screen, seen as startUp sees it.
async function throttledStart(browser, server) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', { cacheDisabled: true });
  await session.send('Network.emulateNetworkConditions', SLOW_3G);
  await page.evaluateOnNewDocument(watchForPrompt, 'Drücken Sie eine Richtungstaste');
  server.sent = 0;
  const start = performance.now();
  await page.goto('http://127.0.0.1:' + server.address().port + '/index.html?program=compass',
                  { waitUntil: 'domcontentloaded', timeout: 120000 });
  await page.evaluate(() => window.promptShown);
  const took = performance.now() - start;
  const sent = server.sent;
  await context.close();
  return [took, sent];
}

async function throttledStarts(browser) {
  const sites = [['this site', SITE], ...(process.env.SITE_BEFORE ? [['SITE_BEFORE', process.env.SITE_BEFORE]] : [])];
  const servers = await Promise.all(sites.map(([, root]) => compressingServer(path.resolve(root))));
  console.log('compass\'s first prompt on a slow network (Slow 3G: 2 s latency, 50 kB/s), first visits, median of %d, in turn:',
              THROTTLED_RUNS);
  const times = await inTurn(servers, server => throttledStart(browser, server), THROTTLED_RUNS);
  const first = median(times[0].map(([took]) => took));
  sites.forEach(([name, root], i) => {
    const took = median(times[i].map(([t]) => t));
    console.log('  %s %s s   %sx   (%s KiB sent; %s)', name.padEnd(12), (took / 1000).toFixed(2).padStart(6),
                (took / first).toFixed(2), (times[i][0][1] / 1024).toFixed(0).padStart(4), root);
  });
  for (const server of servers)
    server.close();
}

// All the figures, or those of the parts named (start, echo, sizes, paste; throttled only when named).
(async () => {
  const parts = process.argv.slice(2);
  const wanted = part => (parts.length === 0 && part !== 'throttled') || parts.includes(part);
  const browser = await launch();
  const floor = floorPage();
  const reading = floorPage({ cols: 80, rows: 25, screenReaderMode: true });
  const site = 'file://' + path.join(SITE, 'index.html');
  if (wanted('start'))
    await startUps(browser, floor, reading, site);
  if (wanted('echo'))
    await keyEchoes(floor, reading, site);
  if (wanted('sizes'))
    sizes();
  if (wanted('paste'))
    await pastes(browser, floor, floorPage(await pageOptions()));
  if (wanted('throttled'))
    await throttledStarts(browser);
  await close(browser);
})().catch(error => {
  console.error(error);
  process.exit(1);
});
