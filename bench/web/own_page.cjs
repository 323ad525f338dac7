// An own program's page, made with the web development kit, against the
// site's limit, side by side in one run, medians: the time from navigation
// to the first prompt on the screen, and the program's file gzip'd.
//
//   node bench/web/own_page.cjs   (SITE_DIR, NODE_MODULES, BUILD_DIR set as the web build's
//                                  kit_bench target sets them)
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { launch, close } = require('../../site/tools/browser.cjs');
const { SOURCE, unpackKit, buildPage } = require('../../site/tools/kit.cjs');

const RUNS = 15;
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function firstPrompt(browser, url, prompt) {
  const page = await browser.newPage();
  const start = performance.now();
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(what => Array.from(document.querySelectorAll('.xterm-rows > div'),
                                                d => d.textContent).join('\n').includes(what),
                             { polling: 'mutation', timeout: 20000 }, prompt);
  const time = performance.now() - start;
  await page.close();
  return time;
}

// Each page's medians, the pages taken in turn in every run, so that none
// has the browser warmer than the others.
async function firstPrompts(browser, pages) {
  const times = pages.map(() => []);
  for (let i = 0; i < RUNS; ++i)
    for (const [j, [url, prompt]] of pages.entries())
      times[j].push(await firstPrompt(browser, url, prompt));
  return times.map(median);
}

function gzipped(file) {
  const bytes = fs.readFileSync(file);
  return (zlib.gzipSync(bytes, { level: 9 }).length / 1024).toFixed(1).padStart(5) + ' KiB   (' +
         (bytes.length / 1024).toFixed(1).padStart(5) + ' KiB before gzip)';
}

(async () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pcdialoge-kit-bench-'));
  const kit = unpackKit(scratch);
  const example = buildPage(kit, path.join(SOURCE, 'example'), path.join(scratch, 'build'), 'einmaleins');
  const release = buildPage(kit, path.join(SOURCE, 'example'), path.join(scratch, 'build-release'), 'einmaleins', '');
  const browser = await launch();
  const prompt = 'Welche Reihe des Einmaleins?';
  const [limit, minSizeRel, byDefault] = await firstPrompts(browser, [
    ['file://' + path.join(process.env.SITE_DIR, 'index.html') + '?program=limit', 'Geben Sie eine Zahl ein:'],
    ['file://' + path.join(example, 'index.html'), prompt], ['file://' + path.join(release, 'index.html'), prompt]]);
  const row = (what, figure) => console.log('  %s %s', what.padEnd(36), figure);
  console.log('navigation to the first prompt on the screen, median of %d (einmaleins made with the kit):', RUNS);
  row('the site\'s limit', limit.toFixed(1).padStart(7) + ' ms   1.00x');
  for (const [what, time] of [['einmaleins, MinSizeRel', minSizeRel], ['einmaleins, Release (its default)', byDefault]])
    row(what, time.toFixed(1).padStart(7) + ' ms   ' + (time / limit).toFixed(2) + 'x');
  console.log('\nthe program\'s own file, gzip -9:');
  row('the site\'s limit.js', gzipped(path.join(process.env.SITE_DIR, 'limit.js')));
  row('einmaleins.js, MinSizeRel', gzipped(path.join(example, 'einmaleins.js')));
  row('einmaleins.js, Release (its default)', gzipped(path.join(release, 'einmaleins.js')));
  await close(browser);
  fs.rmSync(scratch, { recursive: true, force: true });
})().catch(error => {
  console.error(error);
  process.exit(1);
});
