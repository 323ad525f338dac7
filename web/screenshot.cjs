// Makes the README's picture of the page: compass in headless Chromium
// after the keys n, o, x and Up.
//   SITE_DIR=build/web/site NODE_MODULES=build/web/npm/node_modules node web/screenshot.cjs web/compass.png
'use strict';
const path = require('node:path');
const { launch, close, open, waitFor } = require('../tests/web/browser.cjs');

(async () => {
  const browser = await launch();
  const page = await open(browser, 'compass');
  await page.setViewport({ width: 760, height: 560 });
  for (const [count, key] of [[1, 'n'], [2, 'o'], [3, 'x'], [4, 'ArrowUp']]) {
    await waitFor(page, 'Richtungstaste', count);
    await page.keyboard.press(key);
  }
  await waitFor(page, 'Richtungstaste', 6);
  await page.screenshot({ path: path.resolve(process.argv[2]) });
  await close(browser);
})();
