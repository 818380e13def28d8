// @ts-check
// The site works offline once visited: its service worker keeps its files. Browsers
// allow one only over HTTPS and on this computer (localhost); elsewhere the site simply
// works online.
//
// The worker is registered under the version of the site's files, which the build
// writes in site-files.json: a site built anew is a new worker, which keeps the new
// files and drops the old ones.

export function registerServiceWorker() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  window.addEventListener('load', async function () {
    try {
      const response = await fetch('site-files.json', { cache: 'no-store' });
      const { version } = await response.json();
      // The worker's script is asked of the server itself, never of the HTTP cache.
      await navigator.serviceWorker.register('service-worker.js?version=' + encodeURIComponent(version),
                                             { updateViaCache: 'none' });
    } catch (error) {
      // No worker: the site works online.
    }
  });
}
