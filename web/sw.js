// The page's service worker: it keeps one version of the site in the browser's
// cache, so that the page loads and calculates with no network once it has been
// opened, and it takes the next version as soon as the server has one (the
// build writes the version and the list of files in here).
'use strict';

const VERSION = '__VERSION__';
const FILES = ['__FILES__'];
const CACHE = 'pokoran-' + VERSION;

self.addEventListener('install', (e) => {
  // Every file of this version from the server itself, not from the HTTP cache.
  e.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('pokoran-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  const request = e.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  e.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page itself under its folder's address too.
    const key = request.mode === 'navigate' && url.pathname === new URL('./', self.registration.scope).pathname
      ? './' : request;
    return (await cache.match(key, { ignoreSearch: true })) || fetch(request);
  })());
});
