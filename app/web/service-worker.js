// The page's service worker: the game starts without a network once it has been opened once.
// The build writes the list of its files, with the SHA-256 of each, above this text
// (self.STARWISP_BUILD). Installing keeps a whole build in a cache of its own: a file that the
// last build had with the same bytes is copied from its cache, any other is fetched, and every
// file is checked against its hash, so a server that is half way through an update makes the
// install fail (the old build stays) instead of mixing two builds. Once a build is complete it
// takes over at once; the page already running keeps what it has loaded, and the next start runs
// the new build whole. The game's saves and settings are in IndexedDB, apart from these caches.
'use strict';

const BUILD = self.STARWISP_BUILD;
const PREFIX = 'starwisp-';
const CACHE = PREFIX + BUILD.id;
const DIGEST_HEADER = 'X-Starwisp-Sha256';
// Names with a hash of their bytes never change content: the browser's HTTP cache may answer.
const VERSIONED = /\.[0-9a-f]{12}\.[a-z]+$/;

const scoped = (name) => new URL(name, self.registration.scope).href;

const hexOf = (buffer) =>
  Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

// The copy of `url` with the SHA-256 `hash` in an earlier build's cache, if any.
async function earlierCopy(url, hash) {
  for (const key of await caches.keys()) {
    if (!key.startsWith(PREFIX) || key === CACHE) continue;
    const hit = await caches.match(url, { cacheName: key });
    if (hit && hit.headers.get(DIGEST_HEADER) === hash) return hit;
  }
  return null;
}

async function fetchChecked(name, url, hash) {
  // Revalidate what is not versioned: a copy in the HTTP cache may be an older build's.
  const response = await fetch(url, { cache: VERSIONED.test(name) ? 'default' : 'no-cache' });
  if (!response.ok) throw new Error(`${name}: the server answered ${response.status}`);
  const body = await response.arrayBuffer();
  const got = hexOf(await crypto.subtle.digest('SHA-256', body));
  if (got !== hash) throw new Error(`${name}: not the bytes of build ${BUILD.id} (the server holds another build)`);
  const headers = new Headers({ [DIGEST_HEADER]: hash });
  const type = response.headers.get('Content-Type');
  if (type) headers.set('Content-Type', type);
  return new Response(body, { status: 200, headers });
}

async function install() {
  const cache = await caches.open(CACHE);
  try {
    for (const [name, hash] of Object.entries(BUILD.files)) {
      const url = scoped(name);
      const have = await cache.match(url);
      if (have && have.headers.get(DIGEST_HEADER) === hash) continue;  // an install that was cut short
      await cache.put(url, (await earlierCopy(url, hash)) || (await fetchChecked(name, url, hash)));
    }
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
  await self.skipWaiting();
}

async function activate() {
  for (const key of await caches.keys()) {
    if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
  }
  await self.clients.claim();
}

// The page's address, with or without its options (?scene=...), is index.html.
function cacheKey(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) return scoped('index.html');
  return name in BUILD.files ? scoped(name) : null;
}

// caches.match, not caches.open: a worker that a newer one has replaced must not bring back the
// cache that the newer one deleted.
async function answer(request, key) {
  const hit = await caches.match(key, { cacheName: CACHE });
  return hit || fetch(request);
}

self.addEventListener('install', (event) => event.waitUntil(install()));
self.addEventListener('activate', (event) => event.waitUntil(activate()));
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const key = cacheKey(event.request);
  if (key) event.respondWith(answer(event.request, key));
});
