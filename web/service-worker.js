// @ts-check
// Keeps the site's files in the browser, so that after a first visit the page loads
// and runs with no network. The program's own files are kept as this build made them
// and served from the browser's copy: site-files.json, which the build writes, lists
// them with a version drawn from their contents, and the page registers the worker
// under that version (service-worker.js?version=...), so that a new build is a new
// worker. The bases of bases/, and the list itself, are asked of the server first, so
// that a base a school adds there shows, and kept for the days without network.
//
// A worker that installs keeps every file of the build and every base that
// bases/index.txt names (a school's own bases included), or nothing: an install that
// cannot fetch one of the build's files fails, and the worker before it stays in
// charge with its own files. Every request the worker makes of the server bypasses the
// browser's HTTP cache, which a server sending no cache headers lets answer in its place
// with files of an earlier day.

const worker = /** @type {ServiceWorkerGlobalScope} */ (/** @type {unknown} */ (self));
const version = new URL(worker.location.href).searchParams.get('version') || 'unversioned';
const CacheName = 'varilexe-' + version;
const scope = new URL(worker.registration.scope);

/** @param {string | URL} url */
function fromServer(url) { return fetch(url, { cache: 'no-store' }); }

// A response read whole: held unread, its body would keep its connection to the server
// busy, and the install would wait for ever on files queued behind a few such bodies.
/** @param {Response} response */
async function readWhole(response) {
  const body = await response.blob();
  return new Response(body, { status: response.status, statusText: response.statusText, headers: response.headers });
}

// A base's name as bases/index.txt gives it: a plain file name, never a path (the page
// reads the list by the same rule).
/** @param {string} name */
function isBaseName(name) {
  // eslint-disable-next-line no-control-regex -- control characters are what it refuses
  return name !== '' && !name.startsWith('.') && !/[/\\\u0000-\u001f\u007f]/.test(name);
}

// The bases that bases/index.txt names, by their addresses; a base the server does not
// have is left out, as the page leaves it out.
/** @param {Response} list @param {Map<string, Response>} files */
async function addListedBases(list, files) {
  const names = (await list.clone().text()).split(/\r?\n/).map(function (line) { return line.trim(); }).filter(isBaseName);
  await Promise.all(names.map(async function (name) {
    const url = new URL('bases/' + encodeURIComponent(name), scope).href;
    if (files.has(url)) return;
    const response = await fromServer(url);
    if (response.ok) files.set(url, await readWhole(response));
  }));
}

async function keepSiteFiles() {
  const response = await fromServer('site-files.json');
  if (!response.ok) throw new Error('site-files.json: ' + response.status);
  /** @type {{ version: string, files: string[] }} */
  const list = await response.json();
  /** @type {Map<string, Response>} */
  const files = new Map();
  await Promise.all(['./', ...list.files].map(async function (name) {
    const url = new URL(name, scope).href;
    const file = await fromServer(url);
    if (!file.ok) throw new Error(name + ': ' + file.status);
    files.set(url, await readWhole(file));
  }));
  const basesList = files.get(new URL('bases/index.txt', scope).href);
  if (basesList) await addListedBases(basesList, files);
  // Only once every file has come: the new cache is whole or it is not made.
  const cache = await caches.open(CacheName);
  try {
    await Promise.all([...files].map(function ([url, file]) { return cache.put(url, file); }));
  } catch (error) {
    await caches.delete(CacheName);
    throw error;
  }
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
  const url = new URL(request.url);
  url.search = '';
  try {
    const response = await fromServer(url);
    if (response.ok) await cache.put(url.href, response.clone());
    return response;
  } catch (error) {
    const kept = await cache.match(url.href);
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
