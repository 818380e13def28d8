// The site works offline once visited: its service worker keeps its files. Browsers
// allow one only over HTTPS and on this computer (localhost); elsewhere the site simply
// works online.
'use strict';

if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('service-worker.js').catch(function () {});
  });
}
