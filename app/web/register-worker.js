// Puts the page's service worker (service-worker.js) in charge a few seconds after the page has
// loaded, once the game's start has had the machine to itself: from then on the game starts without
// a network, and each start looks for a new build, which the worker takes whole.
'use strict';
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    setTimeout(() => {
      navigator.serviceWorker
        .register('service-worker.js')
        .then((registration) => registration.update().catch(() => {}))  // offline: the cached build plays
        .catch((why) => console.warn('starwisp: no offline play in this browser: ' + why));
    }, 4000);
  });
}
