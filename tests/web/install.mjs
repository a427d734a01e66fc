// Installing the app and opening it without a network, in headless Chromium:
// - Chromium finds the page installable, its manifest parses, and the icons it names (and the
//   touch icon and the favicon) are pictures of the sizes they claim;
// - after a first visit the build's service worker controls the page, having kept what the page
//   downloaded (each file came once); with the server gone and the browser offline, a reload opens the text field page with what was typed, and the app
//   at its main menu;
// - a new build (a changed page, so a new worker) installs while the page runs and waits: the
//   page stays on its build, and the next load opens the new one (not the browser's older copy
//   of the page), the old one's files deleted.
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { writeWorker } from '../../web/dist.mjs';
import { startServer } from '../../web/serve.mjs';
import { launch, open } from './chromium.mjs';
import { decodePng } from './png.mjs';
import { check, findColor, screenshot, tap } from './support.mjs';

const STORIES_BUTTON = [0x6c, 0x5c, 0xe7];  // Theme::PRIMARY, the "My Stories" button
const FIELD_FILE = '/libsdl/StoryStage/FieldPage/name.txt';
const TYPED = 'Mia offline';
const FIELD_PAGE = ['fieldpage.html', 'storystage_fieldpage.js', 'storystage_fieldpage.wasm', 'storystage_fieldpage.data'];

const firstFrame = (page) => page.waitForFunction(() => window.storyStageFirstFrame, null, { timeout: 30000 });

// The version of the worker that controls the page, once one does.
const controllerVersion = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  if (!navigator.serviceWorker.controller) {
    await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, { once: true }));
  }
  const channel = new MessageChannel();
  const answer = new Promise((done) => { channel.port1.onmessage = (event) => done(event.data); });
  navigator.serviceWorker.controller.postMessage('version', [channel.port2]);
  return answer;
});

// A launcher may cut a maskable icon to the circle of 80 % of its width: outside it, only the
// backdrop (sky and ground, one colour across each row).
function insideSafeZone({ width, height, pixels }) {
  const radius = 0.4 * width;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      if (Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) <= radius) continue;
      if (pixels.readUInt32BE((y * width + x) * 4) !== pixels.readUInt32BE(y * width * 4)) return false;
    }
  }
  return true;
}

async function stop(server) {
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
}

export async function installAndOffline(build) {
  // A copy of what a host serves (and the text field page), so that a new build can be made.
  const folder = mkdtempSync(join(tmpdir(), 'storystage-site-'));
  for (const name of readdirSync(join(build, 'dist'))) copyFileSync(join(build, 'dist', name), join(folder, name));
  for (const name of FIELD_PAGE) copyFileSync(join(build, name), join(folder, name));
  const profile = mkdtempSync(join(tmpdir(), 'storystage-install-'));
  let { server, url } = await startServer(folder, 0);
  const port = Number(new URL(url).port);
  const downloads = {};
  server.on('request', (request) => { downloads[request.url] = (downloads[request.url] || 0) + 1; });
  const context = await launch(profile, { width: 1024, height: 768 });
  try {
    const page = await open(context, url);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0,
          `Chromium finds the app installable (${installabilityErrors.map((e) => e.errorId).join(', ') || 'no errors'})`);
    const { errors, data } = await cdp.send('Page.getAppManifest');
    const manifest = JSON.parse(data || '{}');
    check(errors.length === 0 && manifest.name === 'Story Stage' && manifest.display === 'fullscreen' &&
          manifest.orientation === 'landscape', 'its manifest parses: "Story Stage", full screen, landscape');

    const version = await controllerVersion(page);
    check(/^[0-9a-f]{16}$/.test(version), `after the first visit the build's worker controls the page (${version})`);
    const twice = Object.keys(downloads).filter((address) => downloads[address] > 1);
    check(downloads['/storystage.wasm'] === 1 && !downloads['/index.html'] && !twice.length,
          `the worker kept what the page downloaded: each file came once (${twice.join(', ') || 'none twice'})`);

    const icons = [...(manifest.icons || []), { src: 'apple-touch-icon.png', sizes: '180x180' },
      { src: 'favicon.png', sizes: '32x32' }];
    const wrong = [];
    for (const icon of icons) {
      const picture = decodePng(Buffer.from(await (await fetch(new URL(icon.src, url))).arrayBuffer()));
      const colours = new Set();
      for (let i = 0; i < picture.pixels.length; i += 4) colours.add(picture.pixels.readUInt32BE(i));
      if (`${picture.width}x${picture.height}` !== icon.sizes || colours.size < 8) wrong.push(icon.src);
      if (icon.purpose === 'maskable' && !insideSafeZone(picture)) wrong.push(`${icon.src} outside its safe zone`);
    }
    check(icons.length === 6 && !wrong.length,
          `the icons are pictures of the sizes they claim, the maskable ones in their safe zone (${wrong.join(', ') || 'all 6'})`);

    // Something saved, then the network gone: the server stopped and the browser offline.
    await page.goto(url + FIELD_PAGE[0]);
    await firstFrame(page);
    const { width, height } = page.viewportSize();
    await tap(page, width / 2, height / 2 + 30);
    await page.keyboard.insertText(TYPED);
    await tap(page, 40, 40);
    await stop(server);
    await context.setOffline(true);
    await page.reload();
    await firstFrame(page);
    await page.waitForTimeout(300);
    await screenshot(page, 'offline-text-field.png');
    const field = await page.evaluate((file) => FS.readFile(file, { encoding: 'utf8' }), FIELD_FILE);
    check(field === TYPED, `offline, a reload opens the page with what was saved ("${field}")`);
    await page.goto(url);
    await firstFrame(page);
    await page.waitForTimeout(2000);  // the buttons' entrance
    const menu = findColor(await screenshot(page, 'offline-main-menu.png'), STORIES_BUTTON);
    check(menu && menu.count > 1000, 'offline, the app opens at its main menu');

    // A new build on the host: a changed page, and so a new worker.
    const NEXT = '<meta name="build" content="next">';
    writeFileSync(join(folder, 'index.html'), readFileSync(join(folder, 'index.html'), 'utf8').replace('</head>', NEXT + '</head>'));
    const next = writeWorker(folder);
    ({ server } = await startServer(folder, port));
    await context.setOffline(false);
    await page.evaluate(() => { window.stillThisPage = true; });
    const waiting = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      for (let i = 0; i < 100 && !(registration.waiting && registration.waiting.state === 'installed'); ++i) {
        await new Promise((done) => setTimeout(done, 100));
      }
      return Boolean(registration.waiting);
    });
    await page.waitForTimeout(500);
    check(waiting && await page.evaluate(() => window.stillThisPage) && await controllerVersion(page) === version,
          'a new build installs and waits: the running page stays on its build');
    await page.reload();
    await page.waitForLoadState('load');
    await firstFrame(page);
    const after = await controllerVersion(page);
    const kept = await page.evaluate(() => caches.keys());
    const newPage = await page.evaluate(() => Boolean(document.querySelector('meta[name=build]')));
    check(after === next && newPage && kept.join() === `storystage-${next}`,
          `the next load opens the new build, the old one's files deleted (${after}; ${kept.join(', ')})`);
  } finally {
    await context.close();
    await stop(server);
    rmSync(profile, { recursive: true, force: true });
    rmSync(folder, { recursive: true, force: true });
  }
}
