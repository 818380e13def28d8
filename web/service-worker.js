// Keeps the site's files in the browser, so that after a first visit the page loads
// and runs with no network. The program's own files are kept as this build made them
// (the build writes their list and a version drawn from their contents below) and are
// served from the browser's copy. The bases of bases/ are asked of the server first,
// so that a base a school adds there shows, and kept for the days without network.
'use strict';

const Version = '@VERSION@';
const SiteFiles = @FILES@;
const CacheName = 'varilexe-' + Version;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CacheName).then(function (cache) { return cache.addAll(SiteFiles); })
                    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.startsWith('varilexe-') && name !== CacheName; })
                            .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

const scope = new URL(self.registration.scope);

function isBase(url) { return url.pathname.startsWith(scope.pathname + 'bases/'); }

async function fromNetworkFirst(request) {
  const cache = await caches.open(CacheName);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (error) {
    const kept = await cache.match(request);
    if (kept) return kept;
    throw error;
  }
}

async function fromCacheFirst(request) {
  const cache = await caches.open(CacheName);
  // The site's root is its page.
  const url = new URL(request.url);
  const key = url.pathname === scope.pathname ? new URL('index.html', scope).href : request;
  const kept = await cache.match(key, { ignoreSearch: true });
  return kept || fetch(request);
}

self.addEventListener('fetch', function (event) {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  event.respondWith(isBase(url) ? fromNetworkFirst(event.request) : fromCacheFirst(event.request));
});
