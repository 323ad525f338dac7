// Headless Chromium for the site's tools, benchmarks and tests: the
// system's browser started and ended, a program's page opened, keys typed
// at its terminal and the screen read back from the terminal's rows.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require(path.join(process.env.NODE_MODULES, 'puppeteer-core'));

const SITE = process.env.SITE_DIR;
// The nine programs, from the project's one list of them.
const PROGRAMS = fs.readFileSync(path.join(__dirname, '..', '..', 'programs.txt'), 'utf8')
  .split('\n').filter(line => line && !line.startsWith('#')).map(line => line.split(' ')[0]);

// The system's Chromium, found on PATH or named by CHROMIUM.
function chromium() {
  if (process.env.CHROMIUM)
    return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate))
        return candidate;
    }
  }
  throw new Error('no chromium on PATH (or set CHROMIUM)');
}

// The browser, with `more` arguments for it.
async function launch(more = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pcdialoge-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile, ...more];
  // Chromium refuses to start as root with its sandbox on; users are not root.
  if (process.getuid?.() === 0)
    args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args });
  browser.profile = profile;
  return browser;
}

async function close(browser) {
  await browser.close();
  fs.rmSync(browser.profile, { recursive: true, force: true, maxRetries: 5 });
}

function url_of(server) {
  return server ? 'http://127.0.0.1:' + server.address().port + '/index.html' : 'file://' + path.join(SITE, 'index.html');
}

// A program's page, with every error the page reports kept.
async function open(browser, program, server, waitUntil = 'load') {
  const page = await browser.newPage();
  page.errors = [];
  page.on('console', message => { if (message.type() === 'error') page.errors.push(message.text()); });
  page.on('pageerror', error => page.errors.push(error.message));
  await page.goto(url_of(server) + (program ? '?program=' + program : ''), { waitUntil });
  return page;
}

// The terminal's rows as the screen shows them.
function rows(page) {
  return page.$$eval('.xterm-rows > div', divs => divs.map(d => d.textContent.replace(/\u00a0/g, ' ').trimEnd()));
}

// All the terminal has shown, the lines scrolled off the screen included.
function history(page) {
  return page.evaluate(() => {
    const buffer = document.getElementById('terminal').terminal.buffer.active;
    const lines = [];
    for (let i = 0; i < buffer.length; ++i)
      lines.push(buffer.getLine(i).translateToString(true).trimEnd());
    return lines.join('\n');
  });
}

async function text(page) {
  return (await rows(page)).join('\n');
}

// Until `predicate(...args)` in the page is true. A check that throws (the
// terminal not made yet, a promise rejected) counts as false and is tried
// again: puppeteer's own wait would stop polling at a first check that throws
// and then wait out its whole timeout.
function until(page, predicate, options, ...args) {
  const tried = `(async () => { try { return await (${predicate})(...${JSON.stringify(args)}); } catch { return false; } })()`;
  return page.waitForFunction(tried, options);
}

// Until `what` is among all the terminal has shown, `count` times at least.
async function waitFor(page, what, count = 1, timeout = 10000) {
  try {
    await until(page, (wanted, times) => {
      const buffer = document.getElementById('terminal').terminal.buffer.active;
      let shown = '';
      for (let i = 0; i < buffer.length; ++i)
        shown += buffer.getLine(i).translateToString(true) + '\n';
      return shown.split(wanted).length - 1 >= times;
    }, { timeout, polling: 10 }, what, count);
  } catch (error) {
    throw new Error('never on the screen ' + count + ' times: ' + JSON.stringify(what) + '\n' + await history(page));
  }
}

// The program's end as the page's status shows it.
async function status(page, timeout = 10000) {
  await until(page, () => document.getElementById('status').textContent !== '', { timeout, polling: 10 });
  return page.$eval('#status', e => e.textContent);
}

module.exports = { SITE, PROGRAMS, launch, close, url_of, open, rows, history, text, until, waitFor, status };
