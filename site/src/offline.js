// @ts-check
// The site kept for offline use: over http(s) its service worker
// (service-worker.js) is registered once the page has loaded, so that
// filling its cache never holds back the program's first files. From
// file:// the site is on the disk already, and a page of one's own program
// (made by the kit) has no service worker beside it.

/** Registers the site's service worker where there is one to register. */
export function keepForOffline() {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol))
    return;
  addEventListener('load', () => {
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
  });
}
