// @ts-check
// Keeps the site's files in the browser, so that after a first visit the page loads
// and runs with no network. The program's own files are kept as this build made them
// and served from the browser's copy: site-files.json, which the build writes, lists
// them with a version drawn from their contents, and the page registers the worker
// under that version (service-worker.js?version=...), so that a new build is a new
// worker. The bases of bases/, and the list itself, are asked of the server first, so
// that a base a school adds there shows, and kept for the days without network.

const worker = /** @type {ServiceWorkerGlobalScope} */ (/** @type {unknown} */ (self));
const version = new URL(worker.location.href).searchParams.get('version') || 'unversioned';
const CacheName = 'varilexe-' + version;
const scope = new URL(worker.registration.scope);

async function keepSiteFiles() {
  const response = await fetch('site-files.json', { cache: 'no-store' });
  if (!response.ok) throw new Error('site-files.json: ' + response.status);
  /** @type {{ version: string, files: string[] }} */
  const list = await response.json();
  const cache = await caches.open(CacheName);
  await cache.addAll(['./', ...list.files]);
}

worker.addEventListener('install', function (event) {
  event.waitUntil(keepSiteFiles().then(function () { return worker.skipWaiting(); }));
});

worker.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.startsWith('varilexe-') && name !== CacheName; })
                            .map(function (name) { return caches.delete(name); }));
  }).then(function () { return worker.clients.claim(); }));
});

/** @param {URL} url */
function isAskedOfServerFirst(url) {
  return url.pathname.startsWith(scope.pathname + 'bases/') || url.pathname === scope.pathname + 'site-files.json';
}

/** @param {Request} request */
async function fromNetworkFirst(request) {
  const cache = await caches.open(CacheName);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (error) {
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    throw error;
  }
}

/** @param {Request} request */
async function fromCacheFirst(request) {
  const cache = await caches.open(CacheName);
  // The site's root is its page.
  const url = new URL(request.url);
  const key = url.pathname === scope.pathname ? new URL('index.html', scope).href : request;
  const kept = await cache.match(key, { ignoreSearch: true });
  return kept || fetch(request);
}

worker.addEventListener('fetch', function (event) {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  event.respondWith(isAskedOfServerFirst(url) ? fromNetworkFirst(event.request) : fromCacheFirst(event.request));
});
