// Headless Chromium, driven through the page as a user uses it: keys typed
// at the terminal, the screen read back from the terminal's rows.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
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

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pcdialoge-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile];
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

// A static server of the site (or of the folder `root`) on the loopback
// address; `delay` holds back the files it names, as a slow network would,
// `missing` are not found, and each response has the `headers` given.
function serve(delay = {}, missing = [], headers = {}, root = SITE) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png' };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/^\/+/, '');
    const file = path.join(root, name || 'index.html');
    if (!file.startsWith(root) || !fs.existsSync(file) || missing.includes(name)) {
      response.writeHead(404).end();
      return;
    }
    setTimeout(() => {
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', ...headers });
      response.end(fs.readFileSync(file));
    }, delay[name] || 0);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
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

async function waitFor(page, what, count = 1, timeout = 10000) {
  try {
    await page.waitForFunction((what, count) => {
      const buffer = document.getElementById('terminal').terminal.buffer.active;
      let shown = '';
      for (let i = 0; i < buffer.length; ++i)
        shown += buffer.getLine(i).translateToString(true) + '\n';
      return shown.split(what).length - 1 >= count;
    }, { timeout, polling: 10 }, what, count);
  } catch (error) {
    throw new Error('never on the screen ' + count + ' times: ' + JSON.stringify(what) + '\n' + await history(page));
  }
}

async function status(page, timeout = 10000) {
  await page.waitForFunction(() => document.getElementById('status').textContent !== '', { timeout, polling: 10 });
  return page.$eval('#status', e => e.textContent);
}

// limit's page (from `server`, or the file system) with `number` typed at
// its prompt, once the program has ended with status 0.
async function answeredLimit(browser, number, server) {
  const page = await open(browser, 'limit', server);
  await waitFor(page, 'ein:');
  await page.keyboard.type(number + '\n');
  assert.equal(await status(page), '0');
  return page;
}

// What compass asks for a key, and its answer to a key it does not know.
const PROMPT = 'Drücken Sie eine Richtungstaste (n, s, o, w):';
const RETRY = 'Noch einmal versuchen';

// One browser and one static server of the site for the tests of a file:
// started before its first test, ended after its last. The server's origin
// is granted `permissions` (the clipboard's, say).
function sharedForTheFile(permissions = []) {
  const { before, after } = require('node:test');
  const shared = {};
  before(async () => {
    shared.browser = await launch();
    shared.server = await serve();
    if (permissions.length)
      await shared.browser.defaultBrowserContext().overridePermissions(
        'http://127.0.0.1:' + shared.server.address().port, permissions);
  });
  after(async () => {
    await close(shared.browser);
    shared.server.close();
  });
  return shared;
}

// The end of a page's test: it reported no error.
async function done(page) {
  assert.deepEqual(page.errors, []);
  await page.close();
}

module.exports = { PROGRAMS, PROMPT, RETRY, launch, close, serve, sharedForTheFile, url_of, open, rows, history, text,
                   waitFor, status, answeredLimit, done };
