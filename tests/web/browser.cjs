// The harness of the site's browser tests: the browser and the page as the
// tools have them (site/tools/browser.cjs), a static server of the site, and
// what the tests of a file share.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { SITE, PROGRAMS, launch, close, url_of, open, rows, history, text, until, waitFor, status } =
  require('../../site/tools/browser.cjs');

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

// A program's page on a phone (390 by 844, touch: the page's own field for
// the soft keyboard), opened from file:// in the shared browser.
async function onPhone(shared, program) {
  const page = await shared.browser.newPage();
  page.errors = [];
  page.on('pageerror', error => page.errors.push(error.message));
  await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
  await page.goto(url_of(null) + '?program=' + program);
  return page;
}

// The end of a page's test: it reported no error.
async function done(page) {
  assert.deepEqual(page.errors, []);
  await page.close();
}

module.exports = { PROGRAMS, PROMPT, RETRY, launch, close, serve, sharedForTheFile, url_of, open, onPhone, rows, history,
                   text, until, waitFor, status, answeredLimit, done };
