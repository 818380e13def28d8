// @ts-check
// Keeps the site's files in the browser, so that after a first visit the page loads
// and runs with no network. The program's own files are kept as this build made them
// and served from the browser's copy: site-files.json, which the build writes, gives
// each of them with the SHA-256 digest of its contents, and a version drawn from those
// names and digests; the page registers the worker under that version
// (service-worker.js?version=...), so that a new build is a new worker. The bases of
// bases/, and their list, are the school's: asked of the server first, so that a base
// the school adds shows, and kept for the days without network.
//
// A worker that installs keeps every file of its build, each as its digest says, or
// nothing: a file missing, cut short or of another build makes the install fail, and
// the worker before it stays in charge with its own files. It keeps with them every
// base that bases/index.txt names and the server has; a base it cannot fetch is left
// out and stops nothing. A kept file is checked against its digest each time it is
// served, since any page of the same origin can write into the browser's copy: one
// changed is fetched again from the server if the server has this build's file, and
// otherwise the whole version is dropped and the page goes to the server. Every request
// the worker makes of the server bypasses the browser's HTTP cache, which a server
// sending no cache headers lets answer in its place with files of an earlier day.

const worker = /** @type {ServiceWorkerGlobalScope} */ (/** @type {unknown} */ (self));
const version = new URL(worker.location.href).searchParams.get('version') || 'unversioned';
const CacheName = 'varilexe-' + version;
const scope = new URL(worker.registration.scope);
const ListUrl = new URL('site-files.json', scope).href;
const BasesListUrl = new URL('bases/index.txt', scope).href;

/** @typedef {{ version: string, files: Record<string, string> }} SiteFiles */

/** @param {string | URL} url */
function fromServer(url) { return fetch(url, { cache: 'no-store' }); }

/** @param {BufferSource} bytes */
async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, function (byte) { return byte.toString(16).padStart(2, '0'); }).join('');
}

// The version that names a list of files, drawn from their names and digests as the
// build draws it: a list changed in any way no longer gives this worker's version.
/** @param {Record<string, string>} files */
async function versionOf(files) {
  const lines = Object.keys(files).sort().map(function (name) { return name + '\u0000' + files[name] + '\n'; });
  return (await sha256(new TextEncoder().encode(lines.join('')))).slice(0, 16);
}

// A response read whole: held unread, its body would keep its connection to the server
// busy, and the install would wait for ever on files queued behind a few such bodies.
/** @param {Response} response @param {ArrayBuffer} body */
function withBody(response, body) {
  return new Response(body, { status: response.status, statusText: response.statusText, headers: response.headers });
}

// A base's name as bases/index.txt gives it: a plain file name, never a path (the page
// reads the list by the same rule).
/** @param {string} name */
function isBaseName(name) {
  // eslint-disable-next-line no-control-regex -- control characters are what it refuses
  return name !== '' && !name.startsWith('.') && !/[/\\\u0000-\u001f\u007f]/.test(name);
}

// The list of bases and each base it names that the server has; a base that cannot be
// fetched is left out, as the page leaves it out, and so is the list if it cannot be.
/** @param {Map<string, Response>} files */
async function addListedBases(files) {
  /** @param {string} url */
  async function fetched(url) {
    try {
      const response = await fromServer(url);
      if (response.ok) files.set(url, withBody(response, await response.arrayBuffer()));
      return response.ok;
    } catch (error) {
      return false;
    }
  }
  if (!(await fetched(BasesListUrl))) return;
  const list = await /** @type {Response} */ (files.get(BasesListUrl)).clone().text();
  const names = list.split(/\r?\n/).map(function (line) { return line.trim(); }).filter(isBaseName);
  await Promise.all(names.map(function (name) { return fetched(new URL('bases/' + encodeURIComponent(name), scope).href); }));
}

async function keepSiteFiles() {
  const response = await fromServer(ListUrl);
  if (!response.ok) throw new Error('site-files.json: ' + response.status);
  const listText = await response.text();
  /** @type {SiteFiles} */
  const list = JSON.parse(listText);
  if ((await versionOf(list.files)) !== version) throw new Error('site-files.json is not the list of version ' + version);
  /** @type {Map<string, Response>} */
  const files = new Map();
  await Promise.all(Object.entries(list.files).map(async function ([name, digest]) {
    const url = new URL(name, scope).href;
    const file = await fromServer(url);
    if (!file.ok) throw new Error(name + ': ' + file.status);
    const body = await file.arrayBuffer();
    if ((await sha256(body)) !== digest) throw new Error(name + ': not the file of version ' + version);
    files.set(url, withBody(file, body));
  }));
  files.set(ListUrl, withBody(response, new TextEncoder().encode(listText).buffer));
  await addListedBases(files);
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

/** @type {SiteFiles | null} */
let checkedList = null;  // once read from the cache and found to be this version's

// The list this worker installed, or null once its version is no longer whole.
async function installedList() {
  if (checkedList !== null) return checkedList;
  const kept = await caches.match(ListUrl, { cacheName: CacheName });
  if (!kept) return null;
  try {
    /** @type {SiteFiles} */
    const list = JSON.parse(await kept.text());
    if ((await versionOf(list.files)) === version) return (checkedList = list);
  } catch (error) {
    // not a list: as if changed
  }
  await caches.delete(CacheName);
  return null;
}

// A file of the build, from the browser's copy once its digest is checked.
/** @param {Request} request @param {URL} url */
async function fromBuild(request, url) {
  const list = await installedList();
  const name = url.pathname === scope.pathname ? 'index.html' : decodeURIComponent(url.pathname.slice(scope.pathname.length));
  const digest = list === null ? undefined : list.files[name];
  if (digest === undefined) return fetch(request);
  const key = new URL(name, scope).href;
  const kept = await caches.match(key, { cacheName: CacheName });
  if (kept) {
    const body = await kept.arrayBuffer();
    if ((await sha256(body)) === digest) return withBody(kept, body);
  }
  // Missing or changed: the server's copy if it is this build's file. Otherwise this
  // version can no longer be served whole: it is dropped, and the page has the server's.
  const response = await fromServer(key);
  const body = await response.arrayBuffer();
  if (response.ok && (await sha256(body)) === digest) {
    const cache = await caches.open(CacheName);
    await cache.put(key, withBody(response, body));
  } else {
    checkedList = null;
    await caches.delete(CacheName);
  }
  return withBody(response, body);
}

// The bases and their list: the server's, kept for later; the kept copy without network.
/** @param {URL} url */
async function fromNetworkFirst(url) {
  url.search = '';
  try {
    const response = await fromServer(url);
    if (await caches.has(CacheName)) {
      const cache = await caches.open(CacheName);
      if (response.ok) await cache.put(url.href, response.clone());
      else if (response.status === 404) await cache.delete(url.href);  // a base the school took away
    }
    return response;
  } catch (error) {
    const kept = await caches.match(url.href, { cacheName: CacheName });
    if (kept) return kept;
    throw error;
  }
}

// The server's list of the site's files, which tells the page whether a new build is
// there; without network, the list this worker installed.
/** @param {URL} url */
async function listOfFiles(url) {
  try {
    return await fromServer(url);
  } catch (error) {
    const kept = await caches.match(ListUrl, { cacheName: CacheName });
    if (kept) return kept;
    throw error;
  }
}

worker.addEventListener('fetch', function (event) {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  if (url.pathname.startsWith(scope.pathname + 'bases/')) event.respondWith(fromNetworkFirst(url));
  else if (url.pathname === scope.pathname + 'site-files.json') event.respondWith(listOfFiles(url));
  else event.respondWith(fromBuild(event.request, url));
});
