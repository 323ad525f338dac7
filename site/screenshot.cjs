// Makes the README's two pictures of the page: compass in headless Chromium
// after the keys n, o, x and Up, in a desktop window and at a phone's width
// with touch (the font fitted, the key bar below the terminal).
//   SITE_DIR=build/web/site NODE_MODULES=build/web/npm/node_modules node site/screenshot.cjs site/compass.png site/compass-phone.png
'use strict';
const path = require('node:path');
const { launch, close, url_of, waitFor } = require('./tools/browser.cjs');

async function picture(browser, viewport, file) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(url_of(null) + '?program=compass');
  for (const [count, key] of [[1, 'n'], [2, 'o'], [3, 'x'], [4, 'ArrowUp']]) {
    await waitFor(page, 'Richtungstaste', count);
    // On the phone the keys are typed into the page's own field, as a soft keyboard types them.
    if (viewport.hasTouch && key === 'ArrowUp')
      await page.evaluate(() => [...document.querySelectorAll('#keybar button')].find(b => b.textContent === '↑').click());
    else
      await page.keyboard.press(key);
  }
  await waitFor(page, 'Richtungstaste', 6);
  await page.screenshot({ path: path.resolve(file) });
  await page.close();
}

(async () => {
  const browser = await launch();
  await picture(browser, { width: 900, height: 720 }, process.argv[2]);
  await picture(browser, { width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 2 }, process.argv[3]);
  await close(browser);
})();
