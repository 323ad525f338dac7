// The site kept for offline use, once visited over http(s): every file of
// it fetched into a cache named for this version of the site (a hash of its
// files, written here by the build), and then served from there. A new
// version is taken at the next visit that reaches the server: its cache is
// filled, the old one dropped.
'use strict';
const VERSION = '@VERSION@';
const FILES = [@FILES@];
const CACHE = 'pcdialoge-' + VERSION;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name.startsWith('pcdialoge-') && name !== CACHE)
      .map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// A file of the site from the cache (a page's query, ?program=, names no
// file of its own), else from the network.
self.addEventListener('fetch', event => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin)
    return;
  const scope = new URL(self.registration.scope);
  const asked = url.pathname === scope.pathname ? new URL('index.html', scope).href : url.href;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(asked, { ignoreSearch: true }))
    .then(kept => kept || fetch(event.request)));
});
