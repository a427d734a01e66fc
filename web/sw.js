// The app's service worker. It keeps the files of one build in a cache named after the build's
// version (its files and a hash of each are written in below by web/dist.mjs), so the app opens
// without a network. A newer build installs beside it and waits: it takes over only when the app
// is loaded again with no other page of it open, before anything runs in the page, so a story
// being made never changes build under a child's hands.
const BUILD = /*BUILD*/{ "version": "unbuilt", "files": {} }/*BUILD*/;
const PREFIX = 'storystage-';
const CACHE = PREFIX + BUILD.version;
const TAKE_OVER = 'take-over';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    Promise.all(Object.entries(BUILD.files).map(([file, hash]) => keep(cache, file, hash)))));
});

// The copy the browser holds (on a first visit, what the page has just downloaded) when it is
// this build's, else the server's; a file of another build is never kept.
async function keep(cache, file, hash) {
  const address = file === 'index.html' ? './' : file;  // the page, as it was opened
  for (const mode of ['force-cache', 'no-cache']) {
    const response = await fetch(new Request(address, { cache: mode }));
    if (!response.ok) continue;
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
    const hex = Array.from(digest.subarray(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
    if (hex === hash) return cache.put(file, response);
  }
  throw new Error(`${file} is not the file of build ${BUILD.version}`);
}

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    // The first build takes the page that installed it (it runs this same build).
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === TAKE_OVER) self.skipWaiting();
  else if (event.data === 'version' && event.ports[0]) event.ports[0].postMessage(BUILD.version);
});

// The address a file is kept under: a folder stands for its index.html; no query.
function key(url) {
  const address = new URL(url);
  address.search = '';
  address.hash = '';
  if (address.pathname.endsWith('/')) address.pathname += 'index.html';
  return address.href;
}

const BUILD_FILES = new Set(Object.keys(BUILD.files).map((file) => key(new URL(file, self.location.href))));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(respond(request));
});

async function respond(request) {
  if (request.mode === 'navigate' && (await newBuildTakesOver())) {
    // Loaded again at once, by the new build.
    return new Response('', { headers: { 'Content-Type': 'text/html', Refresh: '0' } });
  }
  const address = key(request.url);
  const cache = await caches.open(CACHE);
  // This build's own files never change: from the cache. Anything else (another page in the
  // folder) from the network while there is one, and kept for the times there is none.
  if (BUILD_FILES.has(address)) {
    const kept = await cache.match(address);
    if (kept) return kept;
  }
  try {
    const response = await fetch(request);
    if (response.ok && response.type === 'basic') await cache.put(address, response.clone());
    return response;
  } catch (error) {
    const kept = await cache.match(address);
    if (kept) return kept;
    throw error;
  }
}

// A newer build waits, and the page being loaded is the only one of the app (or none is open):
// nothing of this build is running any more, so the new one may take over now.
async function newBuildTakesOver() {
  const waiting = self.registration.waiting;
  if (!waiting) return false;
  const pages = await self.clients.matchAll({ type: 'window' });
  if (pages.length > 1) return false;
  waiting.postMessage(TAKE_OVER);
  return true;
}
