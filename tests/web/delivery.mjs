// How the page reaches the browser:
// - the server sends the best compressed copy a request accepts, the same bytes once decoded,
//   with an ETag for each encoding that answers a revalidation with an empty 304, and never a
//   copy older than its file;
// - the loading picture and its caption show before any script runs;
// - the bar fills with the whole download (it would stop at a quarter if the program were not
//   counted) and a reload with a warm cache gets only 304s for the page's own files. The
//   service worker is kept out here: this is the browser's own cache, all there is where no
//   worker runs (a page opened by a network address over plain HTTP);
// - with the audio context the page makes before its first paint, the sound system opens;
// - a program that cannot be downloaded is shown as a download problem, not an unfit browser.
import { mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { get } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';

import { startServer } from '../../web/serve.mjs';
import { launch } from './chromium.mjs';
import { check, screenshot } from './support.mjs';

function request(url, headers = {}) {
  return new Promise((done, fail) => {
    get(url, { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', fail);
  });
}
const DECODE = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (bytes) => bytes };

async function encodings(build, url) {
  const file = 'storystage.wasm';
  const bytes = readFileSync(join(build, file));
  const tags = new Set();
  for (const [accept, coding] of [['gzip, deflate, br', 'br'], ['gzip', 'gzip'], ['br;q=0, gzip', 'gzip'], ['', undefined]]) {
    const sent = await request(url + file, { 'Accept-Encoding': accept });
    const tag = sent.headers.etag;
    tags.add(tag);
    const again = await request(url + file, { 'Accept-Encoding': accept, 'If-None-Match': tag });
    check(sent.status === 200 && sent.headers['content-encoding'] === coding &&
          DECODE[coding](sent.body).equals(bytes) && sent.headers.vary === 'Accept-Encoding' &&
          again.status === 304 && again.body.length === 0 && again.headers.etag === tag,
          `"${accept}" is sent ${coding || 'as it is'}, the file once decoded, and revalidated with an empty 304`);
  }
  check(tags.size === 3, 'each encoding has its own ETag');

  // A compressed copy older than its file (a build that failed half-way) is not sent.
  const folder = mkdtempSync(join(tmpdir(), 'storystage-serve-'));
  const { server, url: local } = await startServer(folder, 0);
  try {
    writeFileSync(join(folder, 'page.js'), 'new();');
    writeFileSync(join(folder, 'page.js.gz'), gzipSync('old();'));
    const past = new Date(Date.now() - 60000);
    utimesSync(join(folder, 'page.js.gz'), past, past);
    const sent = await request(local + 'page.js', { 'Accept-Encoding': 'gzip' });
    check(sent.status === 200 && !sent.headers['content-encoding'] && sent.body.toString() === 'new();',
      'a compressed copy older than its file is not sent');
  } finally {
    server.close();
    rmSync(folder, { recursive: true, force: true });
  }
}

async function loading(server, url, profile) {
  const context = await launch(profile, { width: 1024, height: 768 }, { serviceWorkers: 'block' });
  try {
    const page = context.pages()[0] || (await context.newPage());
    const cdp = await context.newCDPSession(page);

    await cdp.send('Emulation.setScriptExecutionDisabled', { value: true });
    await page.goto(url);
    const still = await page.evaluate(() => {
      const visible = (id) => {
        const box = document.getElementById(id).getBoundingClientRect();
        return box.width > 0 && box.height > 0;
      };
      return { caption: visible('caption') && document.getElementById('caption').textContent, walker: visible('walker') };
    });
    await screenshot(page, 'loading-without-scripts.png');
    check(still.walker && /\w/.test(still.caption || ''), `before any script runs the loading picture shows, with "${still.caption}"`);
    await cdp.send('Emulation.setScriptExecutionDisabled', { value: false });

    // Slow enough for the bar to be seen filling on loopback.
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 40e6 / 8, uploadThroughput: 40e6 / 8 });
    await page.addInitScript(() => {
      window.barWidths = [];
      document.addEventListener('DOMContentLoaded', () => {
        const bar = document.getElementById('bar');
        new MutationObserver(() => {
          if (!window.storyStageFirstFrame) window.barWidths.push(parseFloat(bar.style.width));
        }).observe(bar, { attributes: true });
      });
    });
    await page.goto(url);
    await page.waitForFunction(() => window.storyStageFirstFrame, null, { timeout: 30000 });
    const widths = await page.evaluate(() => window.barWidths);
    const rising = widths.every((w, i) => i === 0 || w >= widths[i - 1]);
    check(rising && widths.length >= 5 && widths.at(-1) === 100,
      `the bar fills with the whole download before the first frame (${widths.length} steps, ${widths.at(-1)}%)`);

    // The page makes the audio context before its first paint; the sound system plays into it.
    const sound = await page.evaluate(() => {
      const sdl = Module.SDL2;
      return Boolean(sdl && sdl.audio && sdl.audio.scriptProcessorNode && sdl.audio.scriptProcessorNode.context === sdl.audioContext);
    });
    check(sound, 'with the audio context made by the page, the sound system opens on it');

    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    const answers = {};
    const note = (request, response) => response.on('finish', () => { answers[request.url] = response.statusCode; });
    server.on('request', note);
    await page.reload();
    await page.waitForFunction(() => window.storyStageFirstFrame, null, { timeout: 30000 });
    server.off('request', note);
    const own = ['/', '/storystage.js', '/storystage.wasm', '/storystage.data'];
    check(own.every((path) => answers[path] === 304), `a reload with a warm cache is answered with 304s: ${own.map((p) => answers[p]).join(', ')}`);

    // The program fetched by the page itself: when it cannot come, the child is told.
    await page.route('**/storystage.wasm', (route) => route.abort());
    await page.reload();
    const failed = await page.waitForFunction(() => document.getElementById('loading').classList.contains('failed'), null, { timeout: 10000 })
      .then(() => true, () => false);
    await screenshot(page, 'loading-failed.png');
    const told = await page.evaluate(() => document.getElementById('problem-download').getBoundingClientRect().height > 0 &&
      document.getElementById('problem').getBoundingClientRect().height === 0);
    check(failed && told, 'a program that cannot be downloaded is shown as a download problem');
    // Its button loads the page again: once the program can come, the app starts.
    const again = await page.evaluate(() => {
      const box = document.getElementById('again').getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2, width: box.width, height: box.height };
    });
    await page.unroute('**/storystage.wasm');
    await page.mouse.click(again.x, again.y);
    const started = await page.waitForFunction(() => window.storyStageFirstFrame, null, { timeout: 30000 }).then(() => true, () => false);
    check(again.width >= 48 && again.height >= 48 && started,
          `its "Try again" button (${again.width} x ${again.height}) starts the app once the program comes`);
  } finally {
    await context.close();
  }
}

export async function delivery(build, server, url) {
  await encodings(build, url);
  const profile = mkdtempSync(join(tmpdir(), 'storystage-delivery-'));
  try {
    await loading(server, url, profile);
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
}
