// Pictures each program's screen for the list page, in headless Chromium:
// the program's page after a few keys, its terminal alone, at a small scale.
//   SITE_DIR=build/web/site NODE_MODULES=build/web/npm/node_modules node site/screens.cjs OUT_DIR
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { PROGRAMS, launch, close, open, status } = require('./tools/browser.cjs');

// What is typed at each program, up to its end.
const KEYS = {
  compass: 'nox\r', dragons: 'wwwwww\r', treasure: 'wwws', limit: '150\r', limitecho: '150\r', limitboth: '50\r',
  platters: '45\r', quotient: '7\r2\rn\r', shades: 'x',
};

(async () => {
  const out = path.resolve(process.argv[2]);
  fs.mkdirSync(out, { recursive: true });
  const browser = await launch();
  for (const name of PROGRAMS) {
    const page = await open(browser, name, null, 'load');
    await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 / 3 });
    await page.waitForSelector('.xterm-helper-textarea');
    await page.keyboard.type(KEYS[name] || '');
    await status(page);
    await page.evaluate(() => document.activeElement.blur());
    await (await page.$('#terminal')).screenshot({ path: path.join(out, name + '.png') });
    await page.close();
  }
  await close(browser);
})().catch(error => {
  console.error(error);
  process.exit(1);
});
