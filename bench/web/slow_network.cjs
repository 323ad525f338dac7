// The first prompt on a slow network, as a pupil at a school's line meets
// it: compass's page opened with the browser's cache off under the
// network's throttling (Chromium's DevTools protocol), from a server that
// sends a file's brotli or gzip copy where there is one and the browser
// takes it (as nginx's brotli_static and gzip_static do), and the time from
// navigation to the prompt on the screen, median of the runs, with the
// bytes sent.
//
//   node bench/web/slow_network.cjs [RUNS]   (SITE_DIR, NODE_MODULES and CHROMIUM as the web build sets them)
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { launch, close } = require('../../site/tools/browser.cjs');

const SITE = process.env.SITE_DIR;
const RUNS = Number(process.argv[2] || 3);
const PROMPT = 'Drücken Sie eine Richtungstaste (n, s, o, w):';
// Chromium DevTools' "Slow 3G", and a line of 100 kbit/s.
const NETWORKS = [
  ['slow 3G', { latency: 2000, downloadThroughput: 50000, uploadThroughput: 37500 }],
  ['100 kbit/s', { latency: 100, downloadThroughput: 12500, uploadThroughput: 12500 }],
];

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png' };
let sent = 0;

function serve() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(SITE, name);
    if (!file.startsWith(SITE) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const takes = String(request.headers['accept-encoding'] || '');
    const copy = [['br', '.br'], ['gzip', '.gz']].find(([coding, ending]) => takes.includes(coding) && fs.existsSync(file + ending));
    const body = fs.readFileSync(copy ? file + copy[1] : file);
    sent += body.length;
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                              ...(copy ? { 'Content-Encoding': copy[0] } : {}) });
    response.end(body);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function firstPrompt(browser, url, network) {
  const page = await browser.newPage();
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', { cacheDisabled: true });
  await session.send('Network.emulateNetworkConditions', { offline: false, ...network });
  sent = 0;
  const start = Date.now();
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
  await page.waitForFunction(prompt => {
    const buffer = document.getElementById('terminal')?.terminal?.buffer.active;
    for (let i = 0; buffer && i < buffer.length; ++i)
      if (buffer.getLine(i).translateToString(true) === prompt)
        return true;
    return false;
  }, { timeout: 120000, polling: 20 }, PROMPT);
  const took = Date.now() - start;
  await page.close();
  return took;
}

(async () => {
  const browser = await launch();
  const server = await serve();
  const url = 'http://127.0.0.1:' + server.address().port + '/index.html?program=compass';
  console.log('compass\'s first prompt from %s, median of %d', SITE, RUNS);
  for (const [name, network] of NETWORKS) {
    const times = [];
    for (let i = 0; i < RUNS; ++i)
      times.push(await firstPrompt(browser, url, network));
    times.sort((a, b) => a - b);
    console.log('  %s %s s   (%s KiB sent)', name.padEnd(11), (times[Math.floor(RUNS / 2)] / 1000).toFixed(1).padStart(5),
                (sent / 1024).toFixed(0).padStart(4));
  }
  await close(browser);
  server.close();
})();
